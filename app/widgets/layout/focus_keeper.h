#pragma once

// Where the keyboard goes when the control holding it goes away while the user keeps typing: a
// button made busy by the request it started, a field disabled until the answer is in, a form
// that gives way to a progress view. Left to the toolkit, the keyboard moves on to the next
// control in the chain, as often as not a dialog's close button or a row's delete button, and
// the next Space presses it. Here it goes to the part of the dialog or page the control stood in
// (its nearest container still shown and enabled), which presses nothing: Space, Enter and typed
// characters are dropped there, while Tab moves on and Escape reaches the dialog as ever. The
// control that comes back (a busy button at the end of its work, a field enabled again, the view
// of the outcome) takes the keyboard back itself.

class QWidget;

namespace orvo::ui {

// Where the keyboard goes when `lost` (or the widget inside it that has it) is hidden, disabled
// or deleted: the nearest widget around `lost` that is shown and enabled; nullptr when there is
// none short of the window itself (a whole page or dialog going away hands the keyboard on in
// its own way).
QWidget* focusShelter(const QWidget* lost);

// Moves the keyboard from `lost`, which has it or holds the widget that has it, to its shelter
// now: called before `lost` is disabled, so that no other control takes it in between. False when
// the keyboard is elsewhere or there is no shelter.
bool shelterFocus(QWidget* lost);

// Whether `widget` holds the keyboard as a shelter.
bool isFocusShelter(const QWidget* widget);

// From now on the keyboard is kept in this way for every widget of the application. Idempotent;
// the root view, every dialog and the screenshot tool install it.
void installFocusKeeper();

}  // namespace orvo::ui
