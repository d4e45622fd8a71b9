#include "i18n/date_data.h"

#include <QHash>

#include <unicode/dtitvfmt.h>
#include <unicode/dtitvinf.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace orvo::i18n {

namespace {

icu::UnicodeString toIcu(const QString& s)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(s.utf16()), static_cast<int32_t>(s.size()));
}

QString fromIcu(const icu::UnicodeString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

struct LanguageData {
    std::unique_ptr<icu::DateTimePatternGenerator> generator;
    QHash<QString, QString> patterns;                                   // skeleton -> pattern
    QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> formatters;  // skeleton -> formatter
    QHash<QString, std::shared_ptr<icu::DateIntervalFormat>> ranges;    // skeleton -> range formatter
};

// `interval` (an ICU interval pattern) with its day fields as wide as in `single`, the language's
// pattern for one date, and with the abbreviation dot of `single`. ICU's Armenian interval data
// pads the day ("01–07 հնս") and, once the years differ, writes the first year mark with
// another dot than the single dates do; the ranges should read like the dates around them.
QString alignedWithSingle(const QString& interval, const QString& single)
{
    int dayWidth = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < single.size() && dayWidth == 0; ++i) {
        if (single[i] == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && single[i] == QLatin1Char('d'))
            while (i + dayWidth < single.size() && single[i + dayWidth] == QLatin1Char('d'))
                ++dayWidth;
    }
    QString out;
    quoted = false;
    for (qsizetype i = 0; i < interval.size(); ++i) {
        const QChar c = interval[i];
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('d') || dayWidth == 0) {
            out += c;
            continue;
        }
        while (i + 1 < interval.size() && interval[i + 1] == QLatin1Char('d'))
            ++i;
        out += QString(dayWidth, QLatin1Char('d'));
    }
    constexpr char16_t kOneDotLeader = u'\u2024';
    if (!single.contains(QChar(kOneDotLeader)) && single.contains(QLatin1Char('.')))
        out.replace(QChar(kOneDotLeader), QLatin1Char('.'));
    return out;
}

QHash<QString, std::shared_ptr<LanguageData>>& languages()
{
    static QHash<QString, std::shared_ptr<LanguageData>> data;
    return data;
}

}  // namespace

bool DateData::load(const QString& lang)
{
    if (languages().contains(lang))
        return true;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(lang.toLatin1().constData());
    auto data = std::make_shared<LanguageData>();
    data->generator.reset(icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !data->generator)
        return false;
    languages().insert(lang, data);
    // The patterns the date formatters use, computed now rather than on the first screen.
    for (const char* skeleton : {"yMMMd", "MMMd", "Hm"})
        pattern(lang, QString::fromLatin1(skeleton));
    return true;
}

bool DateData::isLoaded(const QString& lang)
{
    return languages().contains(lang);
}

QString DateData::pattern(const QString& lang, const QString& skeleton)
{
    const auto it = languages().constFind(lang);
    if (it == languages().constEnd())
        return {};
    LanguageData& data = **it;
    if (const auto p = data.patterns.constFind(skeleton); p != data.patterns.constEnd())
        return *p;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString best = data.generator->getBestPattern(toIcu(skeleton), status);
    if (U_FAILURE(status))
        return {};
    const QString result = fromIcu(best);
    data.patterns.insert(skeleton, result);
    return result;
}

QString DateData::format(const QDateTime& moment, const QString& lang, const QString& skeleton)
{
    if (!moment.isValid())
        return {};
    if (!isLoaded(lang) && !load(lang))
        return {};
    LanguageData& data = *languages().value(lang);
    auto formatter = data.formatters.value(skeleton);
    if (!formatter) {
        UErrorCode status = U_ZERO_ERROR;
        const QString p = pattern(lang, skeleton);
        formatter = std::make_shared<icu::SimpleDateFormat>(toIcu(p), icu::Locale(lang.toLatin1().constData()), status);
        if (U_FAILURE(status))
            return {};
        // The patterns hold no zone, so the formatter works on local wall-clock time expressed
        // as UTC; Qt decides the local offset and follows changes of the zone at once.
        formatter->adoptTimeZone(icu::TimeZone::getGMT()->clone());
        data.formatters.insert(skeleton, formatter);
    }
    const QDateTime local = moment.toLocalTime();
    const qint64 wallClock = local.toMSecsSinceEpoch() + qint64(local.offsetFromUtc()) * 1000;
    icu::UnicodeString out;
    formatter->format(static_cast<UDate>(wallClock), out);
    return fromIcu(out);
}

QString DateData::formatRange(const QDate& first, const QDate& last, const QString& lang, const QString& skeleton)
{
    if (!first.isValid() || !last.isValid())
        return {};
    if (!isLoaded(lang) && !load(lang))
        return {};
    LanguageData& data = *languages().value(lang);
    auto formatter = data.ranges.value(skeleton);
    if (!formatter) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale locale(lang.toLatin1().constData());
        icu::DateIntervalInfo info(locale, status);
        if (U_FAILURE(status))
            return {};
        const QString single = pattern(lang, skeleton);
        for (const UCalendarDateFields field : {UCAL_DATE, UCAL_MONTH, UCAL_YEAR}) {
            icu::UnicodeString given;
            info.getIntervalPattern(toIcu(skeleton), field, given, status);
            if (U_FAILURE(status))
                return {};
            if (given.isEmpty())
                continue;
            const QString aligned = alignedWithSingle(fromIcu(given), single);
            if (aligned != fromIcu(given))
                info.setIntervalPattern(toIcu(skeleton), field, toIcu(aligned), status);
        }
        formatter.reset(icu::DateIntervalFormat::createInstance(toIcu(skeleton), locale, info, status));
        if (U_FAILURE(status) || !formatter)
            return {};
        // Days, not moments: both ends are taken at noon of their date, written in UTC.
        formatter->adoptTimeZone(icu::TimeZone::getGMT()->clone());
        data.ranges.insert(skeleton, formatter);
    }
    const auto noon = [](const QDate& day) {
        return static_cast<UDate>(QDateTime(day, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
    };
    const icu::DateInterval range(noon(first), noon(last));
    icu::UnicodeString out;
    icu::FieldPosition position;
    UErrorCode status = U_ZERO_ERROR;
    formatter->format(&range, out, position, status);
    return U_FAILURE(status) ? QString() : fromIcu(out);
}

void DateData::reset()
{
    languages().clear();
}

}  // namespace orvo::i18n
