/*
 * Paints a button as a rounded bar in its current colour, with an icon at the right and a thicker,
 * accent-coloured border while it has focus.
 */
#include "screens/catalogue/status_color_bar.h"

#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/record_format.h"

#include <QPainter>

namespace orvo {

StatusColorBar::StatusColorBar(QWidget* parent) : PaintedButton(parent)
{
    setObjectName(QStringLiteral("statusColorBar"));
    setMinimumHeight(36);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StatusColorBar::setColor(const QString& color)
{
    m_color = color;
    setToolTip(color);
    setAccessibleDescription(color);
    update();
}

void StatusColorBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so the half-pixel inset makes a 1-pixel border cover whole
    // pixels, from 0 to 1.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(hasFocus() ? T::accent() : T::border(), hasFocus() ? 2 : 1));
    p.setBrush(hexColor(QJsonValue(m_color)));
    p.drawRoundedRect(box, 8, 8);
    constexpr int kIcon = 18;
    // At 120 by 36 the icon lands at x = 120 - 18 - 10 = 92 and y = (36 - 18) / 2 = 9.
    p.drawPixmap(width() - kIcon - 10, (height() - kIcon) / 2, icons::pixmap(QStringLiteral("colorize"), QColor(Qt::white), kIcon));
}

}  // namespace orvo
