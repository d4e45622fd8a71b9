#pragma once

// The order the keyboard's Tab follows: the order a reader meets the controls, whatever order
// the widgets were made in.

#include <QList>

class QWidget;

namespace orvo::ui {

// Whether Tab stops at `widget`: shown, enabled, taking the focus by Tab and handing it to no
// other widget (a spin box hands it to its line, which is the stop).
bool isTabStop(const QWidget* widget);

// Marks `layer` as floating over the page beside it (the assistant's launcher, the call card): its
// stops are read after every stop of its siblings, wherever it lies.
void readLast(QWidget* layer);
bool isReadLast(const QWidget* widget);

// Whether `widget` is a field a form is filled in with: a text, number or date field, a list to
// choose from, a picker's field box. A form opens with the focus on its first one.
bool isFormField(const QWidget* widget);

// The stops inside `root` in reading order. The children of each widget are read top to bottom,
// and left to right within a row (children whose heights overlap, e.g. two fields side by side
// or two cards beside each other); all of a child's own stops come before the next child's. The
// cells of item views are no stops of their own (the view is one).
QList<QWidget*> tabStops(QWidget* root);

// The stop after `from` among the stops inside `root` (before it when `forward` is false),
// wrapping around at the ends; the first (last) stop when `from` is none of them, nullptr when
// `root` has none.
QWidget* nextTabStop(QWidget* root, QWidget* from, bool forward);

// Puts the stops inside `root` in the focus chain in reading order (Qt's chain is the order the
// widgets were made or moved in).
void orderTabChain(QWidget* root);

// From now on every Tab and Shift+Tab of the application moves in reading order: just before the
// key is handled, the focus chain of its window is put in reading order, so pages that rebuild a
// part keep the right order without looking after it. Widgets that take Tab themselves still get
// it. The control Tab goes to is scrolled into sight in every scroll area around it. Idempotent;
// the root view installs it (and the screenshot tool, which draws pages without one).
void installReadingTabOrder();

}  // namespace orvo::ui
