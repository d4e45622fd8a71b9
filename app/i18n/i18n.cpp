#include "i18n/i18n.h"

#include "i18n/date_data.h"
#include "i18n/l10n.h"
#include "i18n/lookup_record.h"
#include "i18n/tables.h"
#include "i18n/text_probe.h"
#include "models/record_support.h"

namespace orvo::i18n {

namespace {

// The record readers name what they make up through the same lookup, from the first moment.
[[maybe_unused]] const bool kRecordsLookUpHere = (records::setTextLookup(+[](const QString& key) { return tr(key); }), true);

}  // namespace

QString tr(const QString& key)
{
    // Called on every rebuild of every view: a hit is one lookup in the merged dictionary.
    const Dict& dict = detail::state().dict;
    const auto found = [&key, &dict]() -> const QString& {
        if (const auto it = dict.constFind(key); it != dict.cend())
            return *it;
        const Dict& english = detail::tables().englishFallback();
        if (const auto it = english.constFind(key); it != english.cend())
            return *it;
        return key;
    };
    const QString& text = found();
    probe::noted(text);
    detail::noteLookup(text, key, detail::LookupTable::main);
    return text;
}

namespace {
QString joined(const QDateTime& moment, const char* date)
{
    const QString lang = L10n::instance().lang();
    const QString d = DateData::format(moment, lang, QString::fromLatin1(date));
    const QString t = DateData::format(moment, lang, QStringLiteral("Hm"));
    return d.isEmpty() ? QString() : d + QLatin1Char(' ') + t;
}
}  // namespace

QString fmtDate(const QDateTime& m) { return DateData::format(m, L10n::instance().lang(), QStringLiteral("yMMMd")); }
QString fmtShortDate(const QDateTime& m) { return DateData::format(m, L10n::instance().lang(), QStringLiteral("MMMd")); }
QString fmtDateTime(const QDateTime& m) { return joined(m, "yMMMd"); }
QString fmtShortDateTime(const QDateTime& m) { return joined(m, "MMMd"); }

QString fmtDay(const QDate& day)
{
    // Noon keeps the day in every zone the formatter may read it in.
    return day.isValid() ? fmtDate(QDateTime(day, QTime(12, 0))) : QString();
}

QString fmtTime(const QTime& time)
{
    // The pattern holds no date; early January is far from every zone's clock changes.
    return time.isValid() ? DateData::format(QDateTime(QDate(2000, 1, 3), time), L10n::instance().lang(), QStringLiteral("Hm"))
                          : QString();
}

}  // namespace orvo::i18n
