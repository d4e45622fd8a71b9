/*
 * Formats counts, durations and sizes in the current language through ICU. trCount() and
 * trCounts() look up a pattern with tr(), fill it in formatMessage() and fall back to plain number
 * text when that yields nothing. The fmt functions build a number formatter for currentLocale() on
 * each call and finish in formatted(), which has a fallback of its own, so a failure inside ICU
 * still leaves the caller a text.
 */
#include "i18n/counts.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "i18n/lookup_record.h"
#include "i18n/text_probe.h"

#include <QHash>

#include <unicode/locid.h>
#include <unicode/measunit.h>
#include <unicode/msgfmt.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <memory>
#include <optional>
#include <vector>

namespace orvo::i18n {

namespace {

icu::UnicodeString toIcu(const QString& s)
{
    // Both string types hold UTF-16, so the units are copied as they are; the length counts code
    // units, not characters.
    return icu::UnicodeString(reinterpret_cast<const UChar*>(s.utf16()), static_cast<int32_t>(s.size()));
}

QString fromIcu(const icu::UnicodeString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

icu::Locale currentLocale()
{
    // Asked anew for each text, so a change of language needs no reset here.
    return icu::Locale(L10n::instance().lang().toLatin1().constData());
}

QString formatted(const icu::number::LocalizedNumberFormatter& formatter, double value)
{
    UErrorCode status = U_ZERO_ERROR;
    // One status serves both steps: ICU calls do nothing once it holds a failure, so the single
    // check below covers the formatting and the conversion. On failure the bare number is left,
    // without its unit.
    const icu::UnicodeString text = formatter.formatDouble(value, status).toString(status);
    return U_FAILURE(status) ? QString::number(value) : fromIcu(text);
}

icu::number::Precision precisionOf(int decimals)
{
    // A negative `decimals` means at most one, left out when it is zero: in English 2.0 gives "2"
    // and 1.54 gives "1.5". With `decimals` 2 the same values give "2.00" and "1.54".
    return decimals >= 0 ? icu::number::Precision::fixedFraction(decimals) : icu::number::Precision::maxFraction(1);
}

QString withUnit(const icu::MeasureUnit& unit, double value, UNumberUnitWidth width = UNUM_UNIT_WIDTH_SHORT, int decimals = -1)
{
    const auto formatter =
        icu::number::NumberFormatter::withLocale(currentLocale()).unit(unit).unitWidth(width).precision(precisionOf(decimals));
    return formatted(formatter, value);
}

// Bytes in the short unit every size of the language's files uses ("512 B", "512 Б"): ICU spells
// the English one out ("512 byte") beside "240 kB".
QString inBytes(double value, int decimals = -1)
{
    const auto formatter = icu::number::NumberFormatter::withLocale(currentLocale()).precision(precisionOf(decimals));
    // The number is formatted on its own and put in place of "{n}", so the translation decides
    // where the unit stands.
    QString text = tr(QStringLiteral("units.bytes"));
    text.replace(QStringLiteral("{n}"), formatted(formatter, value));
    return text;
}

// `pattern` as an ICU message with `counts` as its named arguments; nothing when it cannot be
// read or filled.
std::optional<QString> formatMessage(const QString& pattern, const QList<std::pair<QString, qint64>>& counts)
{
    // A parsed message per language and text: counts are drawn on every row of a list.
    static QHash<QString, std::shared_ptr<icu::MessageFormat>> cache;
    // The language belongs in the key because the same text can follow other plural rules
    // elsewhere. The cache has no lock, so calls must not overlap on several threads.
    const QString cacheKey = L10n::instance().lang() + QLatin1Char('\n') + pattern;
    std::shared_ptr<icu::MessageFormat> format = cache.value(cacheKey);
    if (!format) {
        UErrorCode status = U_ZERO_ERROR;
        format = std::make_shared<icu::MessageFormat>(toIcu(pattern), currentLocale(), status);
        // Leaving before the insert keeps the cache to messages that parsed.
        if (U_FAILURE(status))
            return std::nullopt;
        cache.insert(cacheKey, format);
    }
    // ICU takes names and values as parallel arrays, so both must be filled in the same order and
    // to the same length.
    std::vector<icu::UnicodeString> names;
    std::vector<icu::Formattable> values;
    names.reserve(counts.size());
    values.reserve(counts.size());
    for (const auto& [name, count] : counts) {
        names.push_back(toIcu(name));
        // The cast settles which Formattable constructor is meant where qint64 and int64_t are
        // different types.
        values.emplace_back(static_cast<int64_t>(count));
    }
    icu::UnicodeString out;
    UErrorCode status = U_ZERO_ERROR;
    format->format(names.data(), values.data(), static_cast<int32_t>(names.size()), out, status);
    if (U_FAILURE(status))
        return std::nullopt;
    QString text = fromIcu(out);
    probe::noted(text);
    return text;
}

}  // namespace

QString trCount(const QString& key, qint64 count)
{
    const QString pattern = tr(key);
    const QList<std::pair<QString, qint64>> counts{{QStringLiteral("count"), count}};
    // A text that is no plural message (a missing key, a table not yet moved) still shows its count.
    std::optional<QString> text;
    // Plain text is a valid ICU message too and would come back without the number, hence this
    // test first: "Tasks" with 3 skips ICU and becomes "3 Tasks".
    if (pattern.contains(QLatin1String("{count")))
        text = formatMessage(pattern, counts);
    if (!text)
        text = QString::number(count) + QLatin1Char(' ') + pattern;
    detail::noteCounted(*text, key, counts, true);
    return *text;
}

QString trCounts(const QString& key, const QList<std::pair<QString, qint64>>& counts)
{
    const QString pattern = tr(key);
    QString text;
    if (const std::optional<QString> message = formatMessage(pattern, counts)) {
        text = *message;
    } else {
        text = pattern;
        // Only a mark that is exactly the name in braces is replaced: with `done` at 2, "{done}"
        // becomes "2", while one with a plural part after the name stays as written.
        for (const auto& [name, count] : counts)
            text.replace(QLatin1Char('{') + name + QLatin1Char('}'), QString::number(count));
    }
    detail::noteCounted(text, key, counts, false);
    return text;
}

QString fmtSeconds(qint64 seconds)
{
    // The narrow form: seconds stand beside other figures in a row ("Wait 4s").
    return withUnit(icu::MeasureUnit::getSecond(), static_cast<double>(seconds), UNUM_UNIT_WIDTH_NARROW);
}

QString fmtBytes(qint64 bytes)
{
    constexpr double kStep = 1024.0;
    const double value = static_cast<double>(bytes);
    // The largest unit is tried first, in steps of 1024: 1536 bytes become 1.5 kilobytes. The
    // choice is made before rounding, so 1048575 bytes still count as kilobytes and show as 1024
    // of them. Beyond gigabytes the figure just grows.
    if (value >= kStep * kStep * kStep)
        return withUnit(icu::MeasureUnit::getGigabyte(), value / (kStep * kStep * kStep));
    if (value >= kStep * kStep)
        return withUnit(icu::MeasureUnit::getMegabyte(), value / (kStep * kStep));
    if (value >= kStep)
        return withUnit(icu::MeasureUnit::getKilobyte(), value / kStep);
    return inBytes(value);
}

QString fmtDataSize(double value, DataUnit unit, int decimals)
{
    // `value` is already in `unit`, so nothing is divided here, unlike in fmtBytes().
    switch (unit) {
    case DataUnit::Byte:
        return inBytes(value, decimals);
    case DataUnit::Kilobyte:
        return withUnit(icu::MeasureUnit::getKilobyte(), value, UNUM_UNIT_WIDTH_SHORT, decimals);
    case DataUnit::Megabyte:
        // Megabyte leaves the switch for the return after it, which gives the function a result on
        // every path.
        break;
    }
    return withUnit(icu::MeasureUnit::getMegabyte(), value, UNUM_UNIT_WIDTH_SHORT, decimals);
}

QString fmtCompact(double value, int decimals)
{
    auto formatter = icu::number::NumberFormatter::withLocale(currentLocale()).notation(icu::number::Notation::compactShort());
    // Without `decimals` ICU's own compact rounding stays in force: in English 1234 gives "1.2K"
    // and 12345 gives "12K", while `decimals` 2 makes the first "1.23K".
    if (decimals >= 0)
        return formatted(formatter.precision(icu::number::Precision::fixedFraction(decimals)), value);
    return formatted(formatter, value);
}

}  // namespace orvo::i18n
