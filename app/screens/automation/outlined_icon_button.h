#pragma once

#include <QColor>
#include <QToolButton>

namespace orvo {

// A 32-by-32 button of a rule row: an icon of 16 in its colour inside a rounded border of the
// same colour; the focus ring is the border drawn thicker.
class OutlinedIconButton : public QToolButton {
    Q_OBJECT
public:
    OutlinedIconButton(const QString& icon, const QColor& colour, const QString& toolTip, QWidget* parent = nullptr);

    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    QColor m_colour;
};

}  // namespace orvo
