/*
 * Paints a tool button by hand: the base class tracks focus, hover and press, and paintEvent()
 * turns them into border width and fill.
 */
#include "screens/automation/outlined_icon_button.h"

#include "theme/icons.h"

#include <QPainter>

namespace orvo {

OutlinedIconButton::OutlinedIconButton(const QString& icon, const QColor& colour, const QString& toolTip, QWidget* parent)
    : QToolButton(parent), m_icon(icon), m_colour(colour)
{
    setFixedSize(32, 32);
    setToolTip(toolTip);
    setAccessibleName(toolTip);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void OutlinedIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = hasFocus() ? 2.5 : 1.5;
    QColor fill = m_colour;
    // Pressed wins over hovered; at rest the fill is fully transparent.
    fill.setAlphaF(isDown() ? 0.16 : underMouse() ? 0.08 : 0.0);
    painter.setBrush(fill);
    painter.setPen(QPen(m_colour, pen));
    // A pen is centred on its path, so the rectangle shrinks by half the pen on each side: 1.25
    // for the focused 2.5, which keeps the border inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), 8, 8);
    const QPixmap glyph = icons::pixmap(m_icon, m_colour, 16, devicePixelRatioF());
    painter.drawPixmap((width() - 16) / 2, (height() - 16) / 2, glyph);
}

}  // namespace orvo
