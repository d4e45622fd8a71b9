#include "widgets/list/row_check_box.h"

#include "theme/theme.h"
#include "widgets/list/responsive_table_delegate.h"

#include <QPainter>

namespace orvo {

namespace {
constexpr int kBoxCell = 36;  // the box's hit area; the box itself is 18 wide
constexpr int kTextGap = 4;
}  // namespace

RowCheckBox::RowCheckBox(const QString& text, QWidget* parent) : WrapCheckBox(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

int RowCheckBox::labelOffset() const { return kBoxCell + (text().isEmpty() ? 0 : kTextGap); }

int RowCheckBox::boxHeight() const { return kBoxCell; }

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
    // One line sits beside the middle of the box; more lines start beside its top.
    const bool wrapped = isWrapped();
    const QRect box(0, wrapped ? 0 : (height() - kBoxCell) / 2, kBoxCell, kBoxCell);
    if (!isEnabled())
        painter.setOpacity(0.35);
    paintCheckBox(painter, box, isChecked(), m_hovered && isEnabled());
    painter.setOpacity(1.0);
    if (!text().isEmpty()) {
        painter.setPen(isEnabled() ? T::text() : T::muted());
        const QRect label = labelRect(width());
        const int top = wrapped ? (kBoxCell - fontMetrics().height()) / 2 : (height() - label.height()) / 2;
        // As measured: "&&" reads as one "&".
        painter.drawText(label.translated(0, top), Qt::AlignLeft | Qt::TextWordWrap, shownText());
    }
}

}  // namespace orvo
