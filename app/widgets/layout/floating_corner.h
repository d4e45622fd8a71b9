#pragma once

// The window's bottom-right corner belongs to the assistant's round launcher, which floats over
// every page. Page controls that end in that corner (a composer's send button, a page's own
// floating button) keep clear of it, so the launcher never covers them.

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

}  // namespace orvo::floating_corner
