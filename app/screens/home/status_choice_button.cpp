/*
 * Paints an outlined button whose icon, label and border share one colour. The size hint and the
 * painting use the same constants, so a change to the layout must be made in both.
 */
#include "screens/home/status_choice_button.h"

#include "theme/icons.h"
#include "widgets/ui_helpers.h"

#include <QPainter>

namespace orvo {

namespace {

constexpr int kHeight = 34;
constexpr int kIcon = 16;
constexpr int kPad = 12;
constexpr int kGap = 6;

}  // namespace

StatusChoiceButton::StatusChoiceButton(const QString& iconName, const QString& label, const QColor& colour, QWidget* parent)
    : PaintedButton(parent), m_iconName(iconName), m_colour(colour)
{
    setText(label);
    setFont(ui::sizedFont(font(), 13, QFont::DemiBold));
}

QSize StatusChoiceButton::sizeHint() const
{
    // A label 60 wide gives 12 + 16 + 6 + 60 + 12 = 106; paintEvent takes the same 46 off the
    // width and has 60 left for the text.
    return {kPad + kIcon + kGap + fontMetrics().horizontalAdvance(text()) + kPad, kHeight};
}

void StatusChoiceButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by one so that the pen, which straddles the outline, is not clipped at the widget's
    // edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (underMouse() || isDown())
        p.setBrush(ui::tinted(m_colour, isDown() ? 0.18 : 0.10));
    else
        p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ui::tinted(m_colour, 0.5), 1));
    p.drawRoundedRect(box, 8, 8);
    if (hasFocus()) {
        p.setPen(QPen(m_colour, 2));
        p.setBrush(Qt::NoBrush);
        // The radius shrinks with the inset, so the ring's corners follow the border's.
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 7, 7);
    }
    p.drawPixmap(QPoint(kPad, (height() - kIcon) / 2), icons::pixmap(m_iconName, m_colour, kIcon));
    p.setPen(m_colour);
    p.setFont(font());
    p.drawText(QRect(kPad + kIcon + kGap, 0, width() - kPad * 2 - kIcon - kGap, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

}  // namespace orvo
