/*
 * Paints a round button by hand, reading the enabled, pressed, hover and focus states afresh at
 * each paint.
 */
#include "widgets/views/send_button.h"

#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"

#include <QPainter>

namespace orvo {

SendButton::SendButton(int diameter, int iconSize, QWidget* parent) : PaintedButton(parent), m_iconSize(iconSize)
{
    setObjectName(QStringLiteral("sendButton"));
    setFixedSize(diameter, diameter);
}

void SendButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect()).adjusted(2, 2, -2, -2);
    p.setPen(Qt::NoPen);
    p.setBrush(!isEnabled() ? T::border() : isDown() ? T::accentDark() : T::accent());
    p.drawEllipse(circle);
    // Hover is a second, translucent circle over the accent; it is left out while pressed so the
    // darker accent shows unmixed.
    if (isEnabled() && underMouse() && !isDown()) {
        p.setBrush(ui::tinted(QColor(kOnAccentRgb), 0.08));
        p.drawEllipse(circle);
    }
    if (hasFocus()) {
        // The 2-wide pen centred 1 inside the edge covers exactly the 2-pixel margin left around
        // the disc.
        p.setPen(QPen(T::accentDark(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    p.drawPixmap(QRect((width() - m_iconSize) / 2, (height() - m_iconSize) / 2, m_iconSize, m_iconSize),
                 icons::pixmap(QStringLiteral("send"), QColor(kOnAccentRgb), m_iconSize));
}

}  // namespace orvo
