#include "i18n/date_data.h"

#include <QHash>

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
};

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

void DateData::reset()
{
    languages().clear();
}

}  // namespace orvo::i18n
