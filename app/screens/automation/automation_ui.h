#pragma once

// Small pieces the automation views share.

#include "theme/theme.h"
#include "widgets/views/app_prompts.h"

#include <QCoroTask>

#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace orvo {

// The icon font's glyph `name`, `size` pixels square, in a theme token's colour (it follows theme
// changes).
QLabel* autIconLabel(const QString& name, Token token, int size, QWidget* parent);

// Texts as small rounded tags (field fill, border outline, normal text), 6 apart, wrapping onto
// further lines. Each tag is a plain-text label named "tag".
QWidget* tagWrap(const QStringList& texts, const QString& objectName, QWidget* parent);

// A panel that draws its state anew puts `next` (nullptr: nothing) in place of `slot` in
// `column`. The old content goes later, since the control that reported the change may still be
// inside its own signal; the new one is shown at once and the focus moves to its control of the
// same name. Only for one small editor whose controls each have a name of their own: a view that
// holds several such editors keeps them and redraws only what changed (KeyedWidgets).
void swapPanelContent(QVBoxLayout* column, QWidget*& slot, QWidget* next);

// How the rule list and the detail sheet speak to the user: the screens hand in the app's dialogs
// and snack bar (autDialogs); the states only call these, so their logic runs without widgets.
using AutPrompts = AppPrompts;

inline AutPrompts autDialogs(QWidget* context) { return appPrompts(context); }

}  // namespace orvo
