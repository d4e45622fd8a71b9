/*
 * Works out the target row of a navigation key by plain arithmetic and keeps no state, so the
 * caller holds the current row.
 */
#include "widgets/list/row_keys.h"

#include <QtCore/qnamespace.h>

#include <algorithm>

namespace orvo {

std::optional<int> rowAfterKey(int key, int current, int count, int page)
{
    if (count <= 0)
        return std::nullopt;
    const int step = std::max(1, page);
    const int last = count - 1;
    const bool none = current < 0 || current > last;
    int next = 0;
    switch (key) {
    case Qt::Key_Down: next = none ? 0 : current + 1; break;
    case Qt::Key_Up: next = none ? last : current - 1; break;
    case Qt::Key_PageDown: next = none ? 0 : current + step; break;
    case Qt::Key_PageUp: next = none ? last : current - step; break;
    case Qt::Key_Home: next = 0; break;
    case Qt::Key_End: next = last; break;
    default: return std::nullopt;
    }
    // Moves stop at the ends and don't wrap: in 10 rows with a page of 4, Page Down from row 8
    // gives 12, clamped to 9.
    return std::clamp(next, 0, last);
}

}  // namespace orvo
