#include "i18n/counts.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "i18n/text_probe.h"

#include <QHash>

#include <unicode/locid.h>
#include <unicode/measunit.h>
#include <unicode/msgfmt.h>
#include <unicode/numberformatter.h>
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

icu::Locale currentLocale()
{
    return icu::Locale(L10n::instance().lang().toLatin1().constData());
}

QString formatted(const icu::number::LocalizedNumberFormatter& formatter, double value)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = formatter.formatDouble(value, status).toString(status);
    return U_FAILURE(status) ? QString::number(value) : fromIcu(text);
}

icu::number::Precision precisionOf(int decimals)
{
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
    QString text = tr(QStringLiteral("units.bytes"));
    text.replace(QStringLiteral("{n}"), formatted(formatter, value));
    return text;
}

}  // namespace

QString trCount(const QString& key, qint64 count)
{
    const QString pattern = tr(key);
    // A text that is no plural message (a missing key, a table not yet moved) still shows its count.
    if (!pattern.contains(QLatin1String("{count")))
        return QString::number(count) + QLatin1Char(' ') + pattern;
    // A parsed message per language and text: counts are drawn on every row of a list.
    static QHash<QString, std::shared_ptr<icu::MessageFormat>> cache;
    const QString cacheKey = L10n::instance().lang() + QLatin1Char('\n') + pattern;
    std::shared_ptr<icu::MessageFormat> format = cache.value(cacheKey);
    if (!format) {
        UErrorCode status = U_ZERO_ERROR;
        format = std::make_shared<icu::MessageFormat>(toIcu(pattern), currentLocale(), status);
        if (U_FAILURE(status))
            return QString::number(count) + QLatin1Char(' ') + pattern;
        cache.insert(cacheKey, format);
    }
    const icu::UnicodeString names[] = {icu::UnicodeString(u"count")};
    const icu::Formattable values[] = {icu::Formattable(static_cast<int64_t>(count))};
    icu::UnicodeString out;
    UErrorCode status = U_ZERO_ERROR;
    format->format(names, values, 1, out, status);
    if (U_FAILURE(status))
        return QString::number(count) + QLatin1Char(' ') + pattern;
    QString text = fromIcu(out);
    probe::noted(text);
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
    switch (unit) {
    case DataUnit::Byte:
        return inBytes(value, decimals);
    case DataUnit::Kilobyte:
        return withUnit(icu::MeasureUnit::getKilobyte(), value, UNUM_UNIT_WIDTH_SHORT, decimals);
    case DataUnit::Megabyte:
        break;
    }
    return withUnit(icu::MeasureUnit::getMegabyte(), value, UNUM_UNIT_WIDTH_SHORT, decimals);
}

QString fmtCompact(double value, int decimals)
{
    auto formatter = icu::number::NumberFormatter::withLocale(currentLocale()).notation(icu::number::Notation::compactShort());
    if (decimals >= 0)
        return formatted(formatter.precision(icu::number::Precision::fixedFraction(decimals)), value);
    return formatted(formatter, value);
}

}  // namespace orvo::i18n
