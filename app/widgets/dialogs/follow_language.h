#pragma once

// The texts the kit puts on a dialog it builds (the title, a field's caption, Cancel and Save)
// are handed over already looked up. These find the key of such a text among the lookups made a
// moment before and look it up again on every language change, so an open dialog relabels as the
// page behind it does. Only the text is set again: what is typed, the focus and the scroll stay.
// A text no recent lookup gave (a name filled in, server words) is left as it is, and so is one
// its owner replaced since (the owner's own relabel has the last word).

#include <QString>

#include <functional>

class QAbstractButton;
class QLabel;
class QObject;

namespace orvo {

// Follows the language with the text `text` that `shown` reads back and `show` puts on
// `owner`, for as long as `owner` lives. Following again under the same `part` replaces the
// earlier one (a title set anew).
void followLanguage(QObject* owner, const QString& part, const QString& text, std::function<QString()> shown,
                    std::function<void(const QString&)> show);

// The same for a label's text and a button's (a BusyButton's label: see busy_button.h).
void followLanguage(QLabel* label);
void followLanguage(QAbstractButton* button);

}  // namespace orvo
