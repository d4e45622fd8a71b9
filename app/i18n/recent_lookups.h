#pragma once

// The key of a text a lookup gave a moment ago, for a view that is handed the text and keeps it
// in step with the language (the kit's dialog titles, captions and buttons).

#include <QString>

#include <optional>

namespace orvo::i18n {

// `tail` is what follows the looked-up text in `text` when that holds no letter (" *", ":").
struct KeyedText {
    QString key;
    QString tail;
};
// Nothing when no recent lookup gave `text`: a text with a name or figures filled in, or one
// from outside.
std::optional<KeyedText> recentKeyOf(const QString& text);

}  // namespace orvo::i18n
