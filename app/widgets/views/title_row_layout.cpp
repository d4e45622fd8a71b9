/*
 * Places a page title and its actions on one line, or the title above and the actions wrapped
 * below it. The same routine measures and places: without `apply` it only returns the height, with
 * it the geometries and the stacked flag are set too. Size hints decide between the two forms, and
 * the wrapping of the actions is left to the base class.
 */
#include "widgets/views/title_row_layout.h"

#include <QWidget>
#include <QWidgetItem>

#include <algorithm>

namespace orvo {

TitleRowLayout::TitleRowLayout(QWidget* parent, int spacing) : FlowLayout(parent, spacing, spacing)
{
    setAlignment(Qt::AlignRight);
}

void TitleRowLayout::insertWidget(int index, QWidget* widget)
{
    addChildWidget(widget);
    insertItem(index, new QWidgetItem(widget));
}

QSize TitleRowLayout::minimumSize() const
{
    // As narrow as the title's least width or the widest action.
    QSize size;
    for (const QLayoutItem* item : items()) {
        // The title may shrink to its minimum, but an action is placed at its full hint on the
        // single line, so its hint counts.
        if (!item->isEmpty())
            size = size.expandedTo(item == items().first() ? item->minimumSize() : item->sizeHint());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

int TitleRowLayout::arrange(const QRect& rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    // An empty (hidden) title counts as none, yet the first action does not move into its place:
    // actions still start at the second item.
    QLayoutItem* title = items().isEmpty() || items().first()->isEmpty() ? nullptr : items().first();
    QList<QLayoutItem*> actions;
    for (QLayoutItem* item : items()) {
        if (item != items().first() && !item->isEmpty())
            actions.append(item);
    }
    const int gap = horizontalSpacing();
    int actionsWidth = 0;
    int lineHeight = title ? title->sizeHint().height() : 0;
    for (QLayoutItem* item : std::as_const(actions)) {
        actionsWidth += (actionsWidth > 0 ? gap : 0) + item->sizeHint().width();
        lineHeight = std::max(lineHeight, item->sizeHint().height());
    }
    const int titleGap = title && !actions.isEmpty() ? gap : 0;
    // With a gap of 8, a 200 wide title and actions of 80 and 100 need 200 + 8 + 188 = 396: at 396
    // they share a line, at 395 they stack. A title or actions alone never stack.
    const bool stacked = title && !actions.isEmpty() && title->sizeHint().width() + titleGap + actionsWidth > area.width();
    if (apply)
        m_stacked = stacked;

    if (!stacked) {
        // One line: the actions at the right end, the title in the rest, all centred on the line.
        if (apply) {
            int x = area.x() + area.width() - actionsWidth;
            for (QLayoutItem* item : std::as_const(actions)) {
                const QSize hint = item->sizeHint();
                item->setGeometry(QRect(x, area.y() + (lineHeight - hint.height()) / 2, hint.width(), hint.height()));
                x += hint.width() + gap;
            }
            if (title) {
                const int height = title->sizeHint().height();
                // The title gets all the width left over, not just its hint; without actions that
                // is the whole area.
                title->setGeometry(QRect(area.x(), area.y() + (lineHeight - height) / 2,
                                         std::max(0, area.width() - actionsWidth - titleGap), height));
            }
        }
        return lineHeight + m.top() + m.bottom();
    }

    // The title's own line, then the actions in lines kept to the right edge.
    const int titleHeight = title->hasHeightForWidth() ? title->heightForWidth(area.width()) : title->sizeHint().height();
    if (apply)
        title->setGeometry(QRect(area.x(), area.y(), area.width(), titleHeight));
    const QRect below(area.x(), area.y() + titleHeight + verticalSpacing(), area.width(), 0);
    return titleHeight + verticalSpacing() + arrangeItems(actions, below, apply) + m.top() + m.bottom();
}

}  // namespace orvo
