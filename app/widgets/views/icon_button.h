#pragma once

// A flat button that shows only an icon (a card's edit and delete, a page's refresh): it takes the
// keyboard on Tab as well as a click, and its tool tip is also its accessible name.

#include <QString>

class QIcon;
class QToolButton;
class QWidget;

namespace orvo {

// Shows `icon` `size` pixels square (0: the style's size). `tip`, when given, is the tool tip and
// the accessible name; a button whose words follow the language sets them itself.
QToolButton* iconToolButton(const QIcon& icon, int size, const QString& objectName, QWidget* parent,
                            const QString& tip = {});

}  // namespace orvo
