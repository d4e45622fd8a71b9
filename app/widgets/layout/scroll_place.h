#pragma once

// A page keeps its place across a resize: the part of the page at the top of its scroll area
// stays at the top while a narrower or wider window lays the page out anew (texts wrap onto more
// lines, a week stacks its days, a table turns into cards), instead of the same number of pixels
// showing another part of the page. The place is what the user scrolled to; it is taken again
// at every scroll of theirs.

class QScrollArea;

namespace orvo::scroll_place {

// Keeps the place of `area` (its content set) from now on.
void keep(QScrollArea* area);

}  // namespace orvo::scroll_place
