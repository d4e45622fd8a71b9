#include "widgets/layout/flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace orvo {

FlowLayout::FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), m_hSpace(horizontalSpacing), m_vSpace(verticalSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { m_items.append(item); }

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

void FlowLayout::insertItem(int index, QLayoutItem* item)
{
    m_items.insert(std::clamp<qsizetype>(index, 0, m_items.size()), item);
    invalidate();
}

int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // One line of everything: what the items would take with room enough.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? m_hSpace : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QMargins m = contentsMargins();
    return arrangeItems(m_items, rect.marginsRemoved(m), apply) + m.top() + m.bottom();
}

int FlowLayout::arrangeItems(const QList<QLayoutItem*>& items, const QRect& area, bool apply) const
{
    const bool right = (alignment() & Qt::AlignRight) != 0;
    const bool middle = (alignment() & Qt::AlignVCenter) != 0;
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    QList<std::pair<QLayoutItem*, QRect>> line;
    const auto place = [&] {
        // A line aligned to the right moves over by the room left at its end.
        const int shift = right && !line.isEmpty() ? area.x() + area.width() - (line.last().second.right() + 1) : 0;
        int tallest = 0;
        for (const auto& entry : line)
            tallest = std::max(tallest, entry.second.height());
        // A line centred vertically puts each item in the middle of the line's tallest one.
        for (const auto& [item, box] : line)
            item->setGeometry(box.translated(shift, middle ? (tallest - box.height()) / 2 : 0));
        line.clear();
    };
    for (QLayoutItem* item : items) {
        if (item->isEmpty())
            continue;
        // At most a line wide; an item that wraps its text (a long button label) is as high as
        // its lines at the width it gets (its size hint's height is that of its narrowest form).
        QSize hint = item->sizeHint();
        hint.setWidth(std::min(hint.width(), std::max(1, area.width())));
        if (item->hasHeightForWidth())
            hint.setHeight(item->heightForWidth(hint.width()));
        if (x > area.x() && x + hint.width() > area.x() + area.width()) {
            if (apply)
                place();
            x = area.x();
            y += lineHeight + m_vSpace;
            lineHeight = 0;
        }
        if (apply)
            line.append({item, QRect(QPoint(x, y), hint)});
        x += hint.width() + m_hSpace;
        lineHeight = std::max(lineHeight, hint.height());
    }
    if (apply)
        place();
    return y + lineHeight - area.y();
}

}  // namespace orvo
