#pragma once

// The second click of a double click belongs to the control that took the first. When the first
// click closed a dialog, moved or rebuilt what lay under the pointer, or opened something over
// it, the second is taken by nothing, rather than by whatever lies there now (a card's edit
// button behind a sheet that just closed). One application-wide filter, started with the
// application; a control that took both clicks handles its double click as before.

class QObject;
class QEvent;

namespace orvo {

// Installs the rule (done at start; safe to call again).
void installSecondClickRule();

}  // namespace orvo
