#pragma once

// An open dialog relabels on a language change as the page behind it does, without being made
// again: every text on it that the language before gave (a title, a caption, a button, a check
// box, a choice of a list, a field's hint, a group's title, a tool tip, a text with figures or a
// name filled in) is looked up again, filled with the same values. Only texts are set: what is
// typed, the chosen entry of a list, the focus and the scroll stay. A text no lookup gave (one
// typed, a name from the server) is left as it is. A widget that draws its text cut, or not at
// all for a while, gives the whole text as its `fullText` property.

class QWidget;

namespace orvo {

// Relabels `root` and everything in it (see above), after a language change.
void relabelWithin(QWidget* root);

}  // namespace orvo
