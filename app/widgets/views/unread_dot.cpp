/*
 * Paints a filled, antialiased circle across a small fixed-size widget, reading the accent at each
 * paint so that a repaint shows the current one.
 */
#include "widgets/views/unread_dot.h"

#include "theme/theme.h"

#include <QPainter>

namespace orvo {

UnreadDot::UnreadDot(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("unreadDot"));
    setFixedSize(kSize, kSize);
}

void UnreadDot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(T::accent());
    p.drawEllipse(rect());
}

}  // namespace orvo
