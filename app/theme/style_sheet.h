#pragma once

#include <QString>

namespace orvo {

struct ThemePalette;
struct ColorScheme;

// The application style sheet for a palette and its colour roles. Sizes are logical pixels;
// font sizes are turned into points for the primary screen.
QString buildStyleSheet(const ThemePalette& palette, const ColorScheme& scheme);

}  // namespace orvo
