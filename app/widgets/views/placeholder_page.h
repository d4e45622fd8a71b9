#pragma once

#include <QString>

class QWidget;

namespace orvo {

class BackButton;

// Fills `screen` with the body of a page whose screen is not built yet: the page's title (the
// text of `titleKey`, following language changes) over an empty page area.
void fillWithPlaceholder(QWidget* screen, const QString& titleKey);

// The same for a page pushed without the shell's header: a back button beside the title. The
// caller connects the button's backRequested() to whatever closes the page (closePage).
BackButton* fillWithPushedPlaceholder(QWidget* screen, const QString& titleKey);

// A plain widget filled that way.
QWidget* placeholderScreen(const QString& titleKey, QWidget* parent = nullptr);

}  // namespace orvo
