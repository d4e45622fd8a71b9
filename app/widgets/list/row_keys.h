#pragma once

// The keyboard of the kit's row lists (table panes, cards, plain rows): which row a key moves
// to. The ring that shows the keyboard's row and the menu of a row's buttons: views/key_ring.h.

#include <optional>

namespace orvo {

// The row that `key` (Up, Down, Home, End, Page Up, Page Down) moves to from `current` in a list
// of `count` rows showing about `page` rows at once; nothing for any other key. From no row
// (current < 0) Down and Page Down go to the first row, Up and Page Up to the last.
std::optional<int> rowAfterKey(int key, int current, int count, int page);

}  // namespace orvo
