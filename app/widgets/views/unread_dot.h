#pragma once

#include <QWidget>

namespace orvo {

// The small accent-coloured dot that marks something not yet read.
class UnreadDot : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 8;
    explicit UnreadDot(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace orvo
