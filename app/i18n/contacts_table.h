#pragma once

// Lookup of the contacts table ("c2." keys).

#include <QString>

namespace orvo::i18n::contacts2 {

// The contacts table's text in the current language, then its English text, then i18n::tr.
QString tr2(const QString& key);

}  // namespace orvo::i18n::contacts2
