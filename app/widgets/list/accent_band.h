#pragma once

#include <QWidget>

namespace orvo {

// A band tinted with the accent colour (the selection bar).
class AccentBand : public QWidget {
    Q_OBJECT
public:
    explicit AccentBand(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace orvo
