/*
 * Paints a tinted circle with the channel's icon in its middle; the unread dot is a child widget
 * made once in the constructor, so a changed read state needs a new badge.
 */
#include "screens/tasks/channel_badge.h"

#include "theme/icons.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/schedule_calendar_state.h"
#include "widgets/views/unread_dot.h"

#include <QPainter>

namespace orvo {

namespace {
constexpr int kDiameter = 40;
constexpr int kGlyph = 20;
}  // namespace

ChannelBadge::ChannelBadge(const QString& channel, bool unread, QWidget* parent)
    : QWidget(parent), m_icon(channelIcon(channel)), m_unread(unread)
{
    setObjectName(QStringLiteral("channelBadge"));
    // One pixel is left free on each side for the circle's smoothed edge.
    setFixedSize(kDiameter + 2, kDiameter + 2);
    if (unread) {
        auto* dot = new UnreadDot(this);
        dot->move(width() - UnreadDot::kSize - 1, 1);
    }
}

void ChannelBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor amber = calendar::customerColour();
    p.setBrush(ui::tinted(amber, 0.15));
    const QRect circle(1, 1, kDiameter, kDiameter);
    p.drawEllipse(circle);
    const QPixmap glyph = icons::pixmap(m_icon, amber, kGlyph);
    const QSize logical = glyph.deviceIndependentSize().toSize();
    // QRect::center() rounds down to 20 here, hence the + 1: a 20 pixel glyph starts at 11 and
    // leaves 10 pixels on both sides.
    p.drawPixmap(circle.center().x() - logical.width() / 2 + 1, circle.center().y() - logical.height() / 2 + 1, glyph);
}

}  // namespace orvo
