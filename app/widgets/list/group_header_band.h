#pragma once

#include <QString>
#include <QWidget>

namespace orvo {

// A full-width band in the field colour holding a group label in the muted colour (in the accent
// colour with the property tone = "accent").
class GroupHeaderBand : public QWidget {
    Q_OBJECT
public:
    explicit GroupHeaderBand(QString label, QWidget* parent = nullptr);
    QString label() const { return m_label; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
};

}  // namespace orvo
