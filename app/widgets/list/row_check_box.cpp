#include "widgets/list/row_check_box.h"

#include "theme/theme.h"
#include "widgets/list/responsive_table_delegate.h"

#include <QPainter>

namespace orvo {

namespace {
constexpr int kBoxCell = 36;  // the box's hit area; the box itself is 18 wide
constexpr int kTextGap = 4;
}  // namespace

RowCheckBox::RowCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

QSize RowCheckBox::sizeHint() const
{
    const int textWidth = text().isEmpty() ? 0 : kTextGap + fontMetrics().horizontalAdvance(text());
    return {kBoxCell + textWidth, std::max(kBoxCell, fontMetrics().height())};
}

bool RowCheckBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void RowCheckBox::enterEvent(QEnterEvent* event)
{
    QCheckBox::enterEvent(event);
    m_hovered = true;
    update();
}

void RowCheckBox::leaveEvent(QEvent* event)
{
    QCheckBox::leaveEvent(event);
    m_hovered = false;
    update();
}

void RowCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect box(0, (height() - kBoxCell) / 2, kBoxCell, kBoxCell);
    if (!isEnabled())
        painter.setOpacity(0.35);
    paintCheckBox(painter, box, isChecked(), m_hovered && isEnabled());
    painter.setOpacity(1.0);
    if (!text().isEmpty()) {
        painter.setPen(isEnabled() ? T::text() : T::muted());
        painter.drawText(rect().adjusted(kBoxCell + kTextGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width() - kBoxCell - kTextGap));
    }
}

}  // namespace orvo
