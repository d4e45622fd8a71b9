#include "widgets/layout/field_row_layout.h"

#include <QWidget>
#include <QWidgetItem>

#include <algorithm>

namespace orvo {

FieldRowLayout::FieldRowLayout(QWidget* parent, int spacing) : FlowLayout(parent, spacing, spacing) {}

void FieldRowLayout::addWidget(QWidget* widget, int stretch, Qt::Alignment alignment)
{
    addChildWidget(widget);
    auto* item = new QWidgetItem(widget);
    item->setAlignment(alignment);
    m_stretch.insert(item, std::max(0, stretch));
    insertItem(count(), item);
}

void FieldRowLayout::addStretch(int stretch)
{
    auto* item = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_stretch.insert(item, std::max(0, stretch));
    insertItem(count(), item);
}

QLayoutItem* FieldRowLayout::takeAt(int index)
{
    QLayoutItem* item = FlowLayout::takeAt(index);
    m_stretch.remove(item);
    return item;
}

QList<QLayoutItem*> FieldRowLayout::taking() const
{
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : items()) {
        if (!item->isEmpty() || item->spacerItem())
            shown.append(item);
    }
    return shown;
}

int FieldRowLayout::heightOf(const QLayoutItem* item, int width) const
{
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

int FieldRowLayout::arrange(const QRect& rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    const QList<QLayoutItem*> entries = taking();
    if (entries.isEmpty())
        return m.top() + m.bottom();
    const int gap = horizontalSpacing();
    int least = gap * int(entries.size() - 1);
    for (const QLayoutItem* item : entries)
        least += item->minimumSize().width();
    const bool stacked = entries.size() > 1 && least > area.width();
    if (apply)
        m_stacked = stacked;

    if (stacked) {
        int y = area.y();
        for (QLayoutItem* item : entries) {
            if (item->spacerItem())
                continue;
            // A widget held narrower than the row (a fixed-width caption) wraps at its own width.
            const int height = heightOf(item, std::min(area.width(), item->maximumSize().width()));
            if (apply)
                item->setGeometry(QRect(area.x(), y, area.width(), height));
            y += height + verticalSpacing();
        }
        return y - verticalSpacing() - area.y() + m.top() + m.bottom();
    }

    // Side by side: the row's room is shared out by the stretch factors (two fields of one stretch
    // are equally wide), except that no item gets less than its least width nor more than its
    // greatest; what those keep or leave goes to the others.
    const qsizetype n = entries.size();
    QList<int> widths(n, 0);
    QList<bool> settled(n, false);
    const int room = area.width() - gap * int(n - 1);
    for (bool changed = true; changed;) {
        changed = false;
        int left = room;
        int shares = 0;
        int open = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (settled.at(i)) {
                left -= widths.at(i);
            } else {
                shares += stretchOf(entries.at(i));
                ++open;
            }
        }
        int given = 0;
        int seen = 0;
        for (qsizetype i = 0; i < n && !changed; ++i) {
            if (settled.at(i))
                continue;
            const QLayoutItem* item = entries.at(i);
            ++seen;
            // Without stretches the room goes out evenly; the last one takes what rounding left.
            int share = shares > 0 ? left * stretchOf(item) / shares : left / open;
            if (seen == open && (shares == 0 || stretchOf(item) > 0))
                share = left - given;
            given += share;
            const int own = item->minimumSize().width();
            const int most = std::max(own, item->maximumSize().width());
            if (share < own || share > most) {
                widths[i] = share < own ? own : most;
                settled[i] = true;
                changed = true;
            } else {
                widths[i] = share;
            }
        }
    }
    int height = 0;
    for (qsizetype i = 0; i < entries.size(); ++i)
        height = std::max(height, heightOf(entries.at(i), widths.at(i)));
    if (apply) {
        int x = area.x();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            QLayoutItem* item = entries.at(i);
            // An item kept to the bottom (a button beside captioned fields) takes its own height.
            QRect box(x, area.y(), widths.at(i), height);
            if (item->alignment() & Qt::AlignBottom) {
                const int own = std::min(height, heightOf(item, widths.at(i)));
                box = QRect(x, area.y() + height - own, widths.at(i), own);
            }
            item->setGeometry(box);
            x += widths.at(i) + gap;
        }
    }
    return height + m.top() + m.bottom();
}

}  // namespace orvo
