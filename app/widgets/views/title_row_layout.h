#pragma once

#include "widgets/layout/flow_layout.h"

namespace orvo {

// The row at the top of a page: its title (with what stands beside it, e.g. a count) and the
// page's actions. In one line when all of it fits, the title at the left and the actions at the
// right; otherwise the title takes a line of its own and the actions follow under it, wrapping
// onto further lines kept to the right edge. The title's line is never wider than the row: a
// title that elides cuts itself there.
//
// The first item is the title, every later one an action.
class TitleRowLayout : public FlowLayout {
public:
    explicit TitleRowLayout(QWidget* parent = nullptr, int spacing = 8);

    // Puts `widget` at `index` among the items (the title is item 0).
    void insertWidget(int index, QWidget* widget);
    // Whether the width given last put the actions under the title.
    bool isStacked() const { return m_stacked; }

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    QSize minimumSize() const override;

private:
    int arrange(const QRect& rect, bool apply) const override;

    mutable bool m_stacked = false;  // set where the items are placed, not where they are measured
};

}  // namespace orvo
