#pragma once

// The layout check's look at the keyboard's way through a page once its data has come: a page
// builds its table, pager and cards with the answers, so Tab is tried only when no call is under
// way any more.

#include <QStringList>

class QWidget;

namespace screens::check {

// Lets the page settle until no call of the server client is under way (a load that chains
// another counts until the last one has come), for at most `maxMs`.
void awaitLoaded(QWidget* page, int maxMs = 3000);

// What the reading order of the loaded page does wrong beyond its order: a layer that floats over
// the page (the assistant's launcher) whose stops are not the last ones, and stops that show
// nothing when they have the keyboard (a bare scroll area, a stop out of sight once focused).
// The focus is left where it was.
QStringList loadedTabFaults(QWidget* top);

}  // namespace screens::check
