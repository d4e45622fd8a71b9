#include "screens/telephony/call_priority_box.h"

#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"

#include <QPainter>

namespace orvo {

namespace {

constexpr int kIcon = 15;
constexpr int kRadius = 8;
constexpr int kPadding = 6;
constexpr int kGap = 4;

}  // namespace

CallPriorityBox::CallPriorityBox(QString value, QString iconName, QColor colour, QWidget* parent)
    : PaintedButton(parent), m_value(std::move(value)), m_iconName(std::move(iconName)), m_colour(colour)
{
    setCheckable(true);
    setFont(ui::sizedFont(font(), 12.5, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Narrower than its label, it drops the icon and then cuts the label with an ellipsis; the
    // form gives it the whole label as its tool tip.
    ui::markElidesText(this);
}

QSize CallPriorityBox::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {kPadding * 2 + kIcon + kGap + metrics.horizontalAdvance(text()), std::max(kIcon, metrics.height()) + 2 * kPadding + 6};
}

QSize CallPriorityBox::minimumSizeHint() const
{
    // Equal thirds of the narrowest form: the label is cut before the box grows past its share.
    return {kPadding * 2 + kIcon, sizeHint().height()};
}

void CallPriorityBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool chosen = isChecked();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor border = chosen ? m_colour : T::border();
    if (hasFocus())
        border = T::accent();
    p.setPen(QPen(border, hasFocus() ? 2 : 1));
    p.setBrush(chosen ? ui::tinted(m_colour, 0.12) : underMouse() ? ui::tinted(T::text(), 0.05) : QColor(Qt::transparent));
    p.drawRoundedRect(box, kRadius, kRadius);

    const QColor ink = chosen ? m_colour : T::text();
    const QFontMetrics metrics(font());
    // The icon gives way first when the label would not fit beside it.
    const int textWidth = metrics.horizontalAdvance(text());
    const bool withIcon = kPadding * 2 + kIcon + kGap + textWidth <= width();
    const int textRoom = width() - kPadding * 2 - (withIcon ? kIcon + kGap : 0);
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, std::max(0, textRoom));
    const int contentWidth = (withIcon ? kIcon + kGap : 0) + metrics.horizontalAdvance(shown);
    int x = (width() - contentWidth) / 2;
    if (withIcon) {
        const QPixmap glyph = icons::pixmap(m_iconName, chosen ? m_colour : T::muted(), kIcon);
        p.drawPixmap(x, (height() - kIcon) / 2, glyph);
        x += kIcon + kGap;
    }
    p.setPen(ink);
    p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

}  // namespace orvo
