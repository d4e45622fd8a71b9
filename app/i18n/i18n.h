#pragma once

// Translation lookups and date formatters. Always call them qualified (i18n::tr(...)): inside a
// QObject an unqualified tr() is Qt's own and silently returns the key. The lookups of the
// contacts, marketing, automation and website tables are in contacts_table.h,
// marketing_table.h, automation_table.h and website_table.h.

#include <QDateTime>
#include <QString>
#include <QTime>

namespace orvo::i18n {

// The text of `key` in the current language; else its English text; else the key itself,
// character for character (callers compare with the key to fall back to a text of their own).
// The website table is not consulted.
QString tr(const QString& key);

// The current language's forms, in local time.
QString fmtDate(const QDateTime& moment);           // "Mar 5, 2025"
QString fmtDateTime(const QDateTime& moment);       // "Mar 5, 2025 14:07"
QString fmtShortDate(const QDateTime& moment);      // "Mar 5"
QString fmtShortDateTime(const QDateTime& moment);  // "Mar 5 14:07"
// A calendar day, as fmtDate writes it ("Mar 5, 2025"), whatever the zone.
QString fmtDay(const QDate& day);
// A time of day alone, as the formatters above write it ("14:07"; "9:05" in Armenian).
QString fmtTime(const QTime& time);

}  // namespace orvo::i18n
