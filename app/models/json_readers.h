#pragma once

// Tolerant readers of the server's loosely typed JSON. The same field may arrive as a number, a
// numeric text, a boolean, 0/1 or "true", or not at all; each reader turns any value into the
// wanted type or into a fallback and never throws.
//
// Integers are 64-bit throughout: the server's texts are parsed as 64-bit integers, and a row id,
// a counter or a reach figure that does not fit in 32 bits must not be cut silently.
//
// Qt's JSON keeps an integral real (5.0) as the integer 5, so a reader cannot tell "5.0" from "5":
// asString of such a number gives "5".
//
// The records of models/<area>.h are read with these: every `fromJson` takes one JSON object,
// ignores keys it does not know and never fails on a missing or wrongly typed scalar; where a
// member must be an object or a list and is something else, it throws JsonTypeError. Records are
// plain values. Lists of records are read with Paged (paged.h).

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <initializer_list>
#include <optional>

namespace orvo {

// An integer unchanged; a real truncated toward zero (NaN gives the fallback, values beyond the
// 64-bit range are clamped to it); a text holding a whole decimal or "0x" hexadecimal integer of
// 64 bits, blanks around it ignored; anything else gives `fallback`.
qint64 asInt(const QJsonValue& value, qint64 fallback = 0);

// asInt with -2147483648 as the marker of "unreadable": null, every value asInt cannot read and
// that number itself give nothing.
std::optional<qint64> asIntOrNull(const QJsonValue& value);

// A number as a real; a text holding a decimal real (sign, fraction, exponent; "NaN", "Infinity",
// "-Infinity"), blanks around it ignored; anything else gives `fallback`.
double asDouble(const QJsonValue& value, double fallback = 0.0);

// The value's text form: a text unchanged, integers in decimal, reals in the shortest form that
// reads back the same (always with a fraction or an exponent), "true"/"false", lists and objects
// as compact JSON. Null or absent gives `fallback`.
QString asString(const QJsonValue& value, const QString& fallback = QString());

// The text form as asString; null, absent and an empty result give nothing. Blanks are kept.
std::optional<QString> asStringOrNull(const QJsonValue& value);

// A boolean unchanged; a number that is not zero; the text "1" or "true" in any letter case.
// Everything else is false.
bool asBool(const QJsonValue& value);

// The value's text form parsed as an ISO 8601 date or date-time ("2024-05-01",
// "2024-05-01T10:00:00.123Z", "2024-05-01 10:00:00", "20240501T1000+0400", ...). With a zone the
// result is a UTC instant, without one a local date-time. Unreadable values give nothing; a
// number is not an epoch time but a text like any other.
std::optional<QDateTime> asDate(const QJsonValue& value);

// The same readers on a bare text, for callers that already hold one.
std::optional<qint64> parseIntText(QStringView text);
std::optional<double> parseDoubleText(QStringView text);
std::optional<QDateTime> parseIsoDateTime(QStringView text);

// A real as text in the reader's form ("5.0", "12.5", "1e+21", "NaN").
QString doubleText(double value);

// Absent (a missing key) or JSON null.
inline bool isAbsent(const QJsonValue& value) { return value.isNull() || value.isUndefined(); }

// The value of the first of `keys` that `object` holds and is not null (records of one kind named
// differently by two endpoints); undefined when none is.
QJsonValue firstPresent(const QJsonObject& object, std::initializer_list<const char*> keys);
// That value's text (asString); nothing when none of the keys holds one.
std::optional<QString> firstPresentText(const QJsonObject& object, std::initializer_list<const char*> keys);

// A text decoded as any JSON value (a scalar at the top level included); nothing when it is not
// valid JSON.
std::optional<QJsonValue> decodeJsonText(const QString& text);

}  // namespace orvo
