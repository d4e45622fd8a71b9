#pragma once

// Lookup of the marketing table ("mkt2." keys).

#include <QString>

namespace orvo::i18n {

// The marketing table's text in the current language, then its English text, then i18n::tr.
QString trM(const QString& key);

}  // namespace orvo::i18n
