#pragma once

// The program's one rule for typing while a form saves: the form's fields take no input until
// the save has ended. The text fields turn read-only (and look it); every other control of the
// form refuses the mouse, the wheel and the keyboard without being disabled, so the keyboard
// focus stays where it was and no close or cancel button gets it. Tab and Shift+Tab still move
// along the fields, and a read-only field still moves its caret, selects and copies. So a form
// that closes once the server accepted closes with exactly what the user saw: nothing typed
// after the press is taken in only to be dropped.
//
// A form's main button (markMainButton) that is a BusyButton holds its form by itself while it
// shows busy: the form is the nearest widget around it marked with markHeldForm(), else the
// content of the dialog it lies in. A frame whose save shows no such button calls holdInput().

class QWidget;

namespace orvo {

// Holds (or releases) the input of `form` and everything in it. Idempotent: a view may call it
// on every redraw with its state's busy flag.
void holdInput(QWidget* form, bool held);
// Whether `widget` lies in a form whose input is held.
bool isInputHeld(const QWidget* widget);

// Marks `form` as what its main button holds while busy (a form that is not a dialog's whole
// content: a screen shown as a page).
void markHeldForm(QWidget* form);
// The form a busy main button holds: its nearest ancestor marked with markHeldForm(), else the
// content of the dialog it lies in; nullptr for neither.
QWidget* heldFormOf(const QWidget* mainButton);

}  // namespace orvo
