#pragma once

// Lookups of the automation table ("a2.", "att.", "rpt." keys).

#include <QList>
#include <QString>

#include <utility>

namespace orvo::i18n::auto2 {

// The automation table's text in the current language, then its English text, then i18n::tr.
QString tr2(const QString& key);

// Placeholder values, filled in this order.
using Placeholders = QList<std::pair<QString, QString>>;

// tr2 of `key`, then every "{name}" replaced by its value, entry by entry over the text produced
// so far: a value that itself holds "{x}" is filled too when an entry for x comes later.
// Placeholders without an entry stay as they are.
QString tr2v(const QString& key, const Placeholders& values);

}  // namespace orvo::i18n::auto2
