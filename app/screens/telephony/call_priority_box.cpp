/*
 * Draws a checkable choice as an icon with a label, side by side where there is room and stacked
 * where there is not. The width from sizeHint() is the one threshold: isStacked() compares against
 * it, and both heightForWidth() and paintEvent() ask isStacked(), so the height asked for matches
 * the arrangement drawn. Nothing measured is kept, so a new text or font counts from the next call
 * on.
 */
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
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Narrower than its icon and label side by side, it puts the icon over the label; narrower
    // than the label, it cuts it with an ellipsis, and the form gives it the whole label as its
    // tool tip.
    ui::markElidesText(this);
}

QSize CallPriorityBox::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The width of one line: a 50 pixel label gives 12 + 15 + 4 + 50 = 81. A change here moves the
    // point where the box starts to stack.
    return {kPadding * 2 + kIcon + kGap + metrics.horizontalAdvance(text()), std::max(kIcon, metrics.height()) + 2 * kPadding + 6};
}

QSize CallPriorityBox::minimumSizeHint() const
{
    // The label whole under the icon.
    const int width = kPadding * 2 + std::max(kIcon, QFontMetrics(font()).horizontalAdvance(text()));
    // This width is below the one in sizeHint(), 62 against 81 for a 50 pixel label, so the height
    // is that of the stacked form.
    return {width, heightForWidth(width)};
}

int CallPriorityBox::heightForWidth(int width) const
{
    if (!isStacked(width))
        return sizeHint().height();
    return kIcon + kGap + QFontMetrics(font()).height() + 2 * kPadding + 6;
}

bool CallPriorityBox::isStacked(int width) const { return width < sizeHint().width(); }

void CallPriorityBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool chosen = isChecked();
    // The half pixel inset puts a 1 pixel pen on pixel centres, so the border stays sharp and
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor border = chosen ? m_colour : T::border();
    // Focus outranks the choice: a chosen box with the keyboard shows the accent border, while its
    // fill and ink stay in its own colour.
    if (hasFocus())
        border = T::accent();
    p.setPen(QPen(border, hasFocus() ? 2 : 1));
    p.setBrush(chosen ? ui::tinted(m_colour, 0.12) : underMouse() ? ui::tinted(T::text(), 0.05) : QColor(Qt::transparent));
    p.drawRoundedRect(box, kRadius, kRadius);

    const QColor ink = chosen ? m_colour : T::text();
    const QFontMetrics metrics(font());
    const QPixmap glyph = icons::pixmap(m_iconName, chosen ? m_colour : T::muted(), kIcon);
    // Beside the icon the label fits whole by the definition of isStacked(), so a cut happens in
    // the stacked form alone. The floor of 0 covers a box narrower than its padding.
    const QString shown = ui::elideRight(metrics, text(), std::max(0, width() - kPadding * 2));
    p.setPen(ink);
    if (isStacked(width())) {
        // Icon, gap and label are centred as one block: at height 53 with a 16 pixel font, (53 -
        // 35) / 2 puts the icon at 9 and the label at 28.
        const int top = (height() - kIcon - kGap - metrics.height()) / 2;
        p.drawPixmap((width() - kIcon) / 2, top, glyph);
        p.drawText(QRect(0, top + kIcon + kGap, width(), metrics.height()), Qt::AlignCenter, shown);
        return;
    }
    int x = (width() - kIcon - kGap - metrics.horizontalAdvance(shown)) / 2;
    p.drawPixmap(x, (height() - kIcon) / 2, glyph);
    x += kIcon + kGap;
    p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

}  // namespace orvo
