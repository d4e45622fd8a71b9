#pragma once

// The keyboard of the kit's row lists (table panes, cards, plain rows): which row a key moves
// to, and the ring that shows the keyboard's row.

#include <QColor>
#include <QRect>

#include <optional>

class QPainter;
class QWidget;

namespace orvo {

// The row that `key` (Up, Down, Home, End, Page Up, Page Down) moves to from `current` in a list
// of `count` rows showing about `page` rows at once; nothing for any other key. From no row
// (current < 0) Down and Page Down go to the first row, Up and Page Up to the last.
std::optional<int> rowAfterKey(int key, int current, int count, int page);

// Draws the keyboard's row ring: a 2-pixel line in the accent colour inside `band`.
void paintKeyRing(QPainter& painter, const QRect& band);

// The menu key on a card or plain row: the view's enabled buttons with a text or a tool tip
// (check boxes aside), offered in a menu under the view (a child of `owner`); choosing one
// presses it. The keyboard cannot reach those buttons otherwise: they are no Tab stops, so Tab
// leaves the list in one step. False when the view has no such button.
bool offerViewButtons(QWidget* view, QWidget* owner);

}  // namespace orvo
