#pragma once

// Counts, units and compact numbers in the current language's own forms, from ICU's CLDR data:
// a word after a number takes the language's plural form (Armenian its singular, Russian one /
// few / many), and seconds, byte sizes and chart axes read as the language writes them.

#include <QList>
#include <QString>

#include <utility>

namespace orvo::i18n {

// The text of `key`, an ICU plural message in every language of the tables
// ("{count, plural, one {# member} other {# members}}"), for `count`: "8 участников".
// Other placeholders of the text ({name}) are left for the caller to fill.
QString trCount(const QString& key, qint64 count);
// The same with several named counts in one message ("{done, plural, …} of {total}"): each
// `{name}` or plural argument of the text takes its count; a text that is no message has its
// `{name}`s replaced by the numbers.
QString trCounts(const QString& key, const QList<std::pair<QString, qint64>>& counts);

// "459s", "459 с", "459 վ".
QString fmtSeconds(qint64 seconds);
// A byte size in the largest unit that keeps it at least 1, one decimal at most: "240 kB",
// "1,5 МБ".
QString fmtBytes(qint64 bytes);
enum class DataUnit { Byte, Kilobyte, Megabyte };
// `value` already in `unit`, with exactly `decimals` decimals: "1.0 MB", "1,0 МБ".
QString fmtDataSize(double value, DataUnit unit, int decimals);
// A number as an axis or a chip shows it short: "3M", "3 млн", "500 հզր"; with `decimals` >= 0
// exactly that many decimals ("3.0M").
QString fmtCompact(double value, int decimals = -1);

}  // namespace orvo::i18n
