#pragma once

// Formatting shared by lists, detail views and editors: money texts, joined names and colours
// stored as hexadecimal text.

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace orvo {

// The currency a money text carries when none is given.
inline const QString kDefaultCurrency = QStringLiteral("AMD");

// `value` read as a tolerant number (0 when it is none and no numeric text), with exactly two
// decimals, "," before every group of three digits of the whole part, a blank and the currency:
// money(1234.5) is "1,234.50 AMD", money(-1234.5) "-1,234.50 AMD". A value that is not finite
// counts as 0, and an amount that rounds to zero carries no minus sign.
QString money(const QJsonValue& value, const QString& currency = kDefaultCurrency);
// The currency as a JSON value: null or absent gives "AMD", anything else its text.
QString money(const QJsonValue& value, const QJsonValue& currency);
// With `decimals` other than two: money(1499.6, "AMD", 0) is "1,500 AMD".
QString money(double value, const QString& currency = kDefaultCurrency, int decimals = 2);
// The number of a money text without its currency: `value` with `decimals` decimals and ","
// before every group of three digits of the whole part (groupedNumber(1234567.5, 2) is
// "1,234,567.50"); a value that is not finite counts as 0, and one that rounds to zero has no sign.
QString groupedNumber(double value, int decimals);

// The texts of `record`'s two keys (absent values are empty; nothing is trimmed), the non-empty
// ones joined by one blank; `fallback` when both are empty.
QString fullName(const QJsonObject& record, const QString& firstKey, const QString& secondKey,
                 const QString& fallback = QStringLiteral("—"));

// A colour written as "#RRGGBB" or "#RGB" (the "#" optional, blanks around ignored); nothing for
// any other text.
std::optional<QColor> parseHexColor(const QString& text);

// A stored colour to paint with, never failing: `value` as text (null is the empty text, nothing
// trimmed) when it is "#" and exactly six hexadecimal digits, opaque; `fallback` otherwise, the
// theme's accent when none is given.
QColor hexColor(const QJsonValue& value, const std::optional<QColor>& fallback = std::nullopt);

}  // namespace orvo
