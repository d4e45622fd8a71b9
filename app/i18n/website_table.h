#pragma once

// Lookup of the website editor's table ("wp." keys), which i18n::tr never reads.

#include <QString>

namespace orvo::i18n {

// The website table's text in the current language, then its English text, then i18n::tr.
QString trW(const QString& key);

}  // namespace orvo::i18n
