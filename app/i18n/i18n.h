#pragma once

// Translation lookups and date formatters. Always call them qualified (i18n::tr(...)): inside a
// QObject an unqualified tr() is Qt's own and silently returns the key.

#include <QDateTime>
#include <QString>

namespace orvo::i18n {

// The text of `key` in the current language; English when the language has none; else the key.
QString tr(const QString& key);

// The current language's forms, in local time.
QString fmtDate(const QDateTime& moment);           // "Mar 5, 2025"
QString fmtDateTime(const QDateTime& moment);       // "Mar 5, 2025 14:07"
QString fmtShortDate(const QDateTime& moment);      // "Mar 5"
QString fmtShortDateTime(const QDateTime& moment);  // "Mar 5 14:07"

}  // namespace orvo::i18n
