/*
 * Paints a field's fill and border first and lets ClickableRow paint over them.
 */
#include "widgets/views/field_box.h"

#include "theme/theme.h"

#include <QPainter>

namespace orvo {

namespace {
constexpr int kFieldRadius = 9;
}  // namespace

FieldBox::FieldBox(QWidget* parent) : ClickableRow(parent)
{
    setTintShape(kFieldRadius, 0);
}

void FieldBox::paintEvent(QPaintEvent* event)
{
    {
        // The block ends this painter before the base class paints, as a widget takes one active
        // painter at a time.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(hasFocus() ? T::accent() : T::border(), 1));
        p.setBrush(T::field());
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kFieldRadius, kFieldRadius);
    }
    ClickableRow::paintEvent(event);
}

}  // namespace orvo
