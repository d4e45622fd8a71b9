#pragma once

// Small pieces the automation views share.

#include "theme/theme.h"

#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

namespace orvo {

// The icon font's glyph `name`, `size` pixels square, in a theme token's colour (it follows theme
// changes).
QLabel* autIconLabel(const QString& name, Token token, int size, QWidget* parent);

// Texts as small rounded tags (field fill, border outline, normal text), 6 apart, wrapping onto
// further lines. Each tag is a plain-text label named "tag".
QWidget* tagWrap(const QStringList& texts, const QString& objectName, QWidget* parent);

}  // namespace orvo
