#pragma once

// The window's bottom-right corner belongs to the assistant's round launcher, which floats over
// every page. Page controls that end in that corner (a composer's send button, a page's own
// floating button) keep clear of it, so the launcher never covers them.

#include <functional>

class QLayout;
class QLineEdit;
class QScrollArea;
class QWidget;

namespace orvo::floating_corner {

// The launcher's distance from the right and bottom edges of the window, and its diameter.
inline constexpr int kEdge = 24;
inline constexpr int kSize = 56;
// The square at the window's bottom-right corner that page controls keep free: the launcher
// and a small gap.
inline constexpr int kReserved = kEdge + kSize + 8;

// The room `widget` leaves at its right end so that nothing of its content lies under the
// launcher: 0 unless its bottom-right corner falls within the reserved square of its window.
int rightClearance(const QWidget* widget);
// The same at its bottom end, for a control placed in the widget's bottom-right corner.
int bottomClearance(const QWidget* widget);

// Calls `place` whenever `widget` may have come to or left the corner: it was shown, resized or
// moved, or its window was resized. For a page's own floating button that places itself with
// the clearances above.
void follow(QWidget* widget, std::function<void()> place);
// Keeps the right end of `row` (a layout of `widget`'s, along its bottom edge) clear: the
// layout's right margin grows by rightClearance(widget) and shrinks back when the widget leaves
// the corner. A row around a text field (a composer) gives that room up before the field gets
// narrower than its placeholder: the row then stands above the launcher instead (its bottom
// margin grows by bottomClearance(widget)).
void keepRowClear(QWidget* widget, QLayout* row, const QLineEdit* field = nullptr);
// Keeps the end of `list` clear: its content gets room below its last rows, so that scrolled to
// the end they stand above the corner (while the list's view ends in it) and above `floating`, a
// page's floating button over the list, when given. Only a list that scrolls anyway gets it: one
// that fits its view is not made to scroll. A list's kit calls it; a page adds its floating button
// with a call of its own.
void keepEndClear(QScrollArea* list, QWidget* floating = nullptr);
// The room a list that places its rows itself keeps below them, its rows being `contentHeight`
// high.
int endRoom(const QScrollArea* list, int contentHeight);

}  // namespace orvo::floating_corner
