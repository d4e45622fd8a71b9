#pragma once

// Checks over a shown page's widget tree (not its pixels): whether it fits the width it is given,
// whether every text shows whole, and whether Tab runs in reading order. Each fault is one line
// that names the widget that breaks.

#include <QString>
#include <QStringList>

class QWidget;

namespace screens::check {

// `widget` as a reader of a fault finds it: class, object name, the start of its text and the
// nearest named widget around it.
QString describe(const QWidget* widget);

// What does not fit `top` at its current size, which the caller made `width` wide: the page's
// own minimum width, widgets sticking out past the edge of what holds them (a scroll area's
// view included, unless it scrolls sideways by design), and texts cut without being marked as
// eliding on purpose (or cut by such a widget without a tool tip). With `appTextsWhole`, also
// the app's own texts cut by a widget that elides: only outside text may be cut (what counts as
// the app's is what the lookups returned while the page was built, see i18n/text_probe.h).
QStringList fitFaults(QWidget* top, int width, bool appTextsWhole = true);

// Enabled controls that a click at their centre does not reach because another widget floats
// over them there (the assistant's launcher, a page's floating button, a card over the page). Of
// the dialog on top, or of the shell's open drawer, when one is shown.
QStringList coveredFaults(QWidget* top);

// Boxes of the program's own words that wrap their entry and do not grow when a longer entry is
// picked: each is given, as a user would pick it, the entry that needs the most lines at its
// width, looked at as the page then stands (not laid out afresh), and given its entry back.
QStringList pickFaults(QWidget* top);

// Lists that leave no room for their rows: a list of rows or cards (a table, a card list, a grid
// of cards) that scrolls by itself, holds three or more and shows fewer than three in the part
// of it in sight (fewer than half the window holds, for cards so tall that three do not fit).
QStringList listRoomFaults(QWidget* top);

// The buttons that end the dialog on top (its Close, its Save: the last row of push buttons in its
// content, leaving out those of a list or a body that scrolls inside it) that lie, wholly or in
// part, under the dialog's frame as it stands: a user must find them without scrolling.
QStringList dialogButtonFaults(QWidget* top);

// Row subtitles that join parts by " · " (the app's own counts, dates and figures beside outside
// names and descriptions) and are cut inside one of the app's parts ("administrator · Поль…",
// "25 де…"): only outside parts may be shortened; an own part shows whole or is left out.
QStringList subtitlePartFaults(QWidget* top);

// A fingerprint of the layout's shape (which widgets show, the directions of box layouts,
// buttons with or without their text) that changes when a breakpoint is crossed.
QByteArray layoutShape(QWidget* top);

// Outside text shown as something else: the stand-in seeds texts that carry markup and an "&"
// (R&D <b>bold</b> <img src="file:..."> &amp;), and on the page none may be interpreted. A label
// holding one must show it as plain text, its tool tip (asked for as a pointer resting on the widget
// would) must show it literally, and a button, check box, menu entry or tab must keep its "&".
QStringList outsideTextFaults(QWidget* top);

// Tab from the focus the page opened with, and Shift+Tab back: both must visit every stop of
// the page (of the dialog on top, when one is open) in reading order. A dialog with fields must
// open with its first field focused. The focus is left where it was.
QStringList tabFaults(QWidget* top);

}  // namespace screens::check
