#pragma once

// Small pieces the PBX accounts page and its forms share: an icon button with its tool tip, and
// copying a text with the "Copied" snack bar.

#include "theme/theme.h"

#include <QString>

class QToolButton;
class QWidget;

namespace orvo {

// An icon button that takes the keyboard, with `toolTip` as its tip and accessible name.
QToolButton* pbxIconButton(const QString& icon, const QString& toolTip, const QString& objectName, Token colour,
                           QWidget* parent);
// The same in a fixed colour (the red of a delete).
QToolButton* pbxIconButton(const QString& icon, const QString& toolTip, const QString& objectName, QRgb colour,
                           QWidget* parent);
// Puts `text` on the clipboard and tells so in the snack bar of `from`'s window.
void pbxCopy(QWidget* from, const QString& text);

}  // namespace orvo
