#include "widgets/views/field_box.h"

#include "theme/theme.h"

#include <QPainter>

namespace orvo {

FieldBox::FieldBox(QWidget* parent) : ClickableRow(parent)
{
    setTintShape(kRadius, 0);
}

void FieldBox::paintEvent(QPaintEvent* event)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(hasFocus() ? T::accent() : T::border(), 1));
        p.setBrush(T::field());
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    }
    ClickableRow::paintEvent(event);
}

}  // namespace orvo
