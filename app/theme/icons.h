#pragma once

// Icons are glyphs of the Material Icons font, named as in the icon set ("search", "close",
// "chevron_left"). A name is looked up in the code-point list the icon set ships and its glyph
// drawn straight from the font file; without the list the font draws it from its name through
// its ligatures.

#include "theme/theme.h"

#include <QIcon>
#include <QPixmap>

class QLabel;

namespace orvo::icons {

// The family of the icon font; loadFont() makes sure it is in the font database.
QString fontFamily();
// Adds the font file to the font database once. False when the file could not be loaded (the
// family may still be known to the system).
bool loadFont();

// The glyph `name` drawn `size` logical pixels square in `colour`, for a device pixel ratio of
// `dpr` (0: the application's). Rendered once per name, colour, size and ratio; the cache is
// emptied on every theme change.
QPixmap pixmap(const QString& name, const QColor& colour, int size, qreal dpr = 0);

// An icon of the glyph in a fixed colour. Disabled, it is drawn at 38 % opacity.
QIcon icon(const QString& name, const QColor& colour);
// An icon of the glyph in the current value of `token`: it follows theme changes by itself,
// since it reads the token whenever it is drawn.
QIcon icon(const QString& name, Token token);

// Shows the glyph on `label` in the token's colour and draws it again after each theme change.
void bindLabel(QLabel* label, const QString& name, Token token, int size);

// The glyph drawn as its name in the icon font, through the ligatures (tests: pixmap() must
// look the same).
QPixmap pixmapAsText(const QString& name, const QColor& colour, int size, qreal dpr);

// Number of cached renderings (tests).
int cachedCount();

}  // namespace orvo::icons
