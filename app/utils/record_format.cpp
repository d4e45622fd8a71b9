/*
 * Turns numbers and JSON values into display text and colours. The money() forms end in
 * groupedNumber(), which rounds, groups and signs the digits before the currency is added.
 * hexColor() insists on the full "#" form, then leaves the digits to parseHexColor(), which alone
 * accepts looser text.
 */
#include "utils/record_format.h"

#include "models/json_readers.h"
#include "theme/theme.h"

#include <QRegularExpression>

#include <cmath>

namespace orvo {

QString money(double value, const QString& currency, int decimals)
{
    return groupedNumber(value, decimals) + QLatin1Char(' ') + currency;
}

QString groupedNumber(double value, int decimals)
{
    // NaN and infinity would otherwise come out as words instead of digits.
    if (!std::isfinite(value))
        value = 0.0;
    QString digits = QString::number(std::abs(value), 'f', decimals);
    // Judged on the rounded digits: -0.004 with two decimals gives "0.00", which holds no digit
    // from 1 to 9, so the sign is dropped.
    const bool negative = value < 0 && digits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    const qsizetype dot = digits.indexOf(QLatin1Char('.'));
    const qsizetype point = dot < 0 ? digits.size() : dot;
    // Works right to left so that an insertion never shifts a position still to come: "1234567.50"
    // has its point at 7 and gets commas at 4 and 1. Stopping at 0 keeps "123" from starting with
    // a comma.
    for (qsizetype at = point - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    // Added after grouping, as a sign in front would count as a digit and turn -123 into "-,123".
    if (negative)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

QString money(const QJsonValue& value, const QString& currency) { return money(asDouble(value), currency); }

QString money(const QJsonValue& value, const QJsonValue& currency)
{
    return money(asDouble(value), asString(currency, kDefaultCurrency));
}

QString fullName(const QJsonObject& record, const QString& firstKey, const QString& secondKey, const QString& fallback)
{
    const QString first = asString(record.value(firstKey));
    const QString second = asString(record.value(secondKey));
    if (first.isEmpty() && second.isEmpty())
        return fallback;
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first + QLatin1Char(' ') + second;
}

std::optional<QColor> parseHexColor(const QString& text)
{
    QString hex = text.trimmed();
    if (hex.startsWith(QLatin1Char('#')))
        hex.remove(0, 1);
    // The short form doubles each digit, so "f80" becomes "ff8800".
    if (hex.size() == 3) {
        QString doubled;
        for (const QChar c : hex)
            doubled += QString(2, c);
        hex = doubled;
    }
    if (hex.size() != 6)
        return std::nullopt;
    // toUInt would accept a sign or a "0x" inside; every symbol must be a hexadecimal digit.
    for (const QChar c : hex) {
        const char16_t u = c.unicode();
        const bool digit = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (!digit)
            return std::nullopt;
    }
    bool ok = false;
    const uint rgb = hex.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

QColor hexColor(const QJsonValue& value, const std::optional<QColor>& fallback)
{
    const QString text = asString(value);
    // parseHexColor is lenient (no "#", three digits, blanks); a stored colour text is not.
    if (text.size() == 7 && text.front() == QLatin1Char('#') && text.trimmed() == text) {
        // Seven symbols can still hold a non-digit, as in "#12345g", which ends at the fallback.
        if (const std::optional<QColor> colour = parseHexColor(text))
            return *colour;
    }
    return fallback.value_or(T::accent());
}

}  // namespace orvo
