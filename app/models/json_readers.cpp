/*
 * Converts JSON values and bare texts to integers, reals, texts, booleans and dates, reporting
 * unreadable input through a fallback or an empty result. JSON numbers pass through numberOf,
 * which keeps exact integers apart from reals, while texts go to hand-written parsers that must
 * match the whole text. The value readers build on these: asIntOrNull wraps asInt, and asDate
 * first takes the text form of anything that is not already text. Nothing is kept between calls,
 * so the readers can be used in any order.
 */
#include "models/json_readers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>
#include <QVarLengthArray>
#include <QVariant>

#include <charconv>
#include <cmath>
#include <limits>

namespace orvo {

namespace {

constexpr qint64 kInt64Max = std::numeric_limits<qint64>::max();
constexpr qint64 kInt64Min = std::numeric_limits<qint64>::min();
constexpr qint64 kNullMarker = -2147483648LL;

// Qt stores every JSON number as a "double" value type; whether it holds an exact integer is only
// visible through the variant it converts to.
struct Number {
    // `real` is filled in both cases, but `integer` means something only when this is true.
    // Integers beyond 2^53 may be rounded in `real`, so exact readers must take `integer`.
    bool isInteger = false;
    qint64 integer = 0;
    double real = 0.0;
};

Number numberOf(const QJsonValue& value)
{
    const QVariant v = value.toVariant();
    Number n;
    if (v.typeId() == QMetaType::LongLong) {
        n.isInteger = true;
        n.integer = v.toLongLong();
        n.real = static_cast<double>(n.integer);
    } else {
        n.real = v.toDouble();
    }
    return n;
}

// A real cut toward zero. Converting a NaN, an infinity or a value outside the 64-bit range to an
// integer is undefined behaviour, so those are handled before the cast.
qint64 truncateToInt(double d, qint64 fallback)
{
    // NaN compares false with everything, so without this test it would slip past both range
    // checks and reach the cast.
    if (std::isnan(d))
        return fallback;
    if (d >= 9223372036854775808.0)  // 2^63, the first value that does not fit
        return kInt64Max;
    if (d <= -9223372036854775808.0)
        return kInt64Min;
    return static_cast<qint64>(d);
}

// ASCII only, because callers subtract u'0' to get the value; digits of other scripts would pass
// QChar::isDigit and give wrong numbers.
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Meant for lists and objects only: any other value would come out as "{}".
QString compactJson(const QJsonValue& value)
{
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

// Reads exactly `count` ASCII digits at `pos`.
bool readDigits(QStringView s, qsizetype& pos, int count, int& out)
{
    // `pos` and `out` change only on success, so after a failure the caller still stands where it
    // was.
    if (pos + count > s.size())
        return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = s[pos + i].unicode();
        if (!isDigit(c))
            return false;
        v = v * 10 + (c - u'0');
    }
    pos += count;
    out = v;
    return true;
}

// Parts that the text leaves out stay zero, so a bare date means midnight. `hasZone` is needed
// beside the offset because "Z" and no zone at all both have offset 0.
struct DateParts {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, msec = 0;
    bool hasZone = false;
    int offsetSeconds = 0;
};

// Everything after a year of `yearLen` digits; the rest of the grammar is deterministic, so only
// the year length needs trying in turn (longest first, as a greedy match would).
bool parseAfterYear(QStringView s, qsizetype pos, DateParts& p)
{
    auto peek = [&](char16_t c) { return pos < s.size() && s[pos].unicode() == c; };
    // Each dash is optional on its own, so "2024-05-01" and "20240501" take the same path.
    if (peek(u'-'))
        ++pos;
    if (!readDigits(s, pos, 2, p.month))
        return false;
    if (peek(u'-'))
        ++pos;
    if (!readDigits(s, pos, 2, p.day))
        return false;
    if (pos == s.size())
        return true;

    if (!peek(u'T') && !peek(u' '))
        return false;
    ++pos;
    if (!readDigits(s, pos, 2, p.hour))
        return false;
    // Works on a copy of the position, so a colon without two digits after it is not consumed. In
    // "10:5" the position stays on the colon, which the zone step then rejects.
    auto optionalPart = [&](int& out) {
        qsizetype q = pos;
        if (q < s.size() && s[q].unicode() == u':')
            ++q;
        if (q + 2 <= s.size() && isDigit(s[q].unicode()) && isDigit(s[q + 1].unicode())) {
            readDigits(s, q, 2, out);
            pos = q;
            return true;
        }
        return false;
    };
    // The order of the && matters: seconds are tried only after minutes, and a fraction is
    // accepted only after seconds.
    if (optionalPart(p.minute) && optionalPart(p.second)) {
        if ((peek(u'.') || peek(u',')) && pos + 1 < s.size() && isDigit(s[pos + 1].unicode())) {
            ++pos;
            int digits = 0;
            int ms = 0;
            while (pos < s.size() && isDigit(s[pos].unicode())) {
                // Only the first three digits count, but the rest must still be consumed.
                // ".123456" gives 123, and ".5" gives 5, which the loop below scales to 500.
                if (digits < 3)
                    ms = ms * 10 + (s[pos].unicode() - u'0');
                ++digits;
                ++pos;
            }
            for (int i = digits; i < 3; ++i)
                ms *= 10;
            p.msec = ms;
        }
    }
    if (pos == s.size())
        return true;

    // Zone: optional blank, then "Z" or a signed offset of hours and optional minutes.
    if (peek(u' '))
        ++pos;
    if (peek(u'Z') || peek(u'z')) {
        ++pos;
        p.hasZone = true;
        return pos == s.size();
    }
    if (!peek(u'+') && !peek(u'-'))
        return false;
    const int sign = peek(u'-') ? -1 : 1;
    ++pos;
    int oh = 0, om = 0;
    if (!readDigits(s, pos, 2, oh))
        return false;
    if (pos < s.size()) {
        if (peek(u':'))
            ++pos;
        if (!readDigits(s, pos, 2, om))
            return false;
    }
    p.hasZone = true;
    // The sign covers the minutes too: "-0530" gives -(5 * 3600 + 30 * 60) = -19800.
    p.offsetSeconds = sign * (oh * 3600 + om * 60);
    return pos == s.size();
}

}  // namespace

std::optional<qint64> parseIntText(QStringView text)
{
    const QStringView s = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    int base = 10;
    // The prefix comes after the sign, so "-0x10" is -16. A bare "0x" leaves no digits and is
    // refused just below.
    if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == s.size())
        return std::nullopt;
    // The negative side reaches one further: 2^63 is allowed as a magnitude only with a minus.
    const quint64 limit = negative ? quint64(kInt64Max) + 1 : quint64(kInt64Max);
    quint64 magnitude = 0;
    for (; i < s.size(); ++i) {
        const int d = base == 16 ? hexDigit(s[i].unicode())
                                 : (isDigit(s[i].unicode()) ? s[i].unicode() - u'0' : -1);
        if (d < 0)
            return std::nullopt;
        // Tested before multiplying, so the magnitude never passes the limit. With
        // 922337203685477580 read so far, a positive number may still take a 7, as (limit - 7) /
        // 10 equals it, but an 8 lowers the quotient by one and is refused.
        if (magnitude > (limit - quint64(d)) / quint64(base))
            return std::nullopt;  // does not fit in 64 bits
        magnitude = magnitude * quint64(base) + quint64(d);
    }
    if (!negative)
        return qint64(magnitude);
    // This magnitude has no positive qint64 form to negate, so the minimum is returned directly.
    if (magnitude == quint64(kInt64Max) + 1)
        return kInt64Min;
    return -qint64(magnitude);
}

std::optional<double> parseDoubleText(QStringView text)
{
    const QStringView s = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    const QStringView body = s.mid(i);
    // These words are case-sensitive; "nan" and "inf" fall through to the digit check and fail
    // there.
    if (body == u"NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (body == u"Infinity")
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();

    // Validate the whole grammar first: from_chars would accept a prefix, "inf", "nan" and more.
    qsizetype j = i;
    qsizetype intDigits = 0, fracDigits = 0;
    qsizetype firstNonZero = -1;  // digit position (integer digits first, then fraction digits)
    qsizetype digitIndex = 0;
    while (j < s.size() && isDigit(s[j].unicode())) {
        if (firstNonZero < 0 && s[j] != u'0')
            firstNonZero = digitIndex;
        ++intDigits, ++digitIndex, ++j;
    }
    if (j < s.size() && s[j] == u'.') {
        ++j;
        while (j < s.size() && isDigit(s[j].unicode())) {
            if (firstNonZero < 0 && s[j] != u'0')
                firstNonZero = digitIndex;
            ++fracDigits, ++digitIndex, ++j;
        }
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
    if (intDigits + fracDigits == 0)
        return std::nullopt;
    qint64 exponent = 0;
    if (j < s.size() && (s[j] == u'e' || s[j] == u'E')) {
        ++j;
        int expSign = 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) {
            expSign = s[j] == u'-' ? -1 : 1;
            ++j;
        }
        if (j == s.size() || !isDigit(s[j].unicode()))
            return std::nullopt;
        while (j < s.size() && isDigit(s[j].unicode())) {
            // Stops growing once it reaches 10^9, which keeps the value well inside 64 bits
            // however many digits follow; the remaining digits are still consumed.
            if (exponent < 1000000000)
                exponent = exponent * 10 + (s[j].unicode() - u'0');
            ++j;
        }
        exponent *= expSign;
    }
    if (j != s.size())
        return std::nullopt;

    // Everything between i and j is ASCII now; from_chars takes no leading "+".
    QVarLengthArray<char, 64> buf;
    if (negative)
        buf.append('-');
    for (qsizetype k = i; k < j; ++k)
        buf.append(char(s[k].unicode()));
    double result = 0.0;
    const auto r = std::from_chars(buf.data(), buf.data() + buf.size(), result);
    // from_chars does not tell overflow from underflow here, so the place of the first non-zero
    // digit decides. "1e400" gives (1 - 0) + 400 = 401, an infinity; "0.001e-400" gives (1 - 3) -
    // 400 = -402, a zero. The sign is kept in both.
    if (r.ec == std::errc::result_out_of_range) {
        // Too large gives an infinity, too small a zero, as a decimal reader of reals does.
        const qint64 magnitude = firstNonZero < 0 ? kInt64Min : (intDigits - firstNonZero) + exponent;
        const double inf = std::numeric_limits<double>::infinity();
        if (magnitude > 0)
            return negative ? -inf : inf;
        return negative ? -0.0 : 0.0;
    }
    if (r.ec != std::errc() || r.ptr != buf.data() + buf.size())
        return std::nullopt;
    return result;
}

QString doubleText(double d)
{
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // -0.0 also equals 0, so only the sign bit can tell the two apart.
    if (d == 0)
        return std::signbit(d) ? QStringLiteral("-0.0") : QStringLiteral("0.0");

    // Shortest round-trip digits, then laid out as decimal or exponential text: decimal while the
    // decimal point sits within 21 places left and 6 places right of the digits.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    const std::string_view sci(buf, size_t(r.ptr - buf));  // "-d.ddde+XX"
    const size_t ePos = sci.find('e');
    std::string digits;
    bool negative = false;
    for (size_t k = 0; k < ePos; ++k) {
        if (sci[k] == '-')
            negative = true;
        else if (sci[k] != '.')
            digits.push_back(sci[k]);
    }
    int exp10 = 0;
    // from_chars accepts a minus but no plus, so the start skips "e+" whole but only the "e" of
    // "e-".
    std::from_chars(sci.data() + ePos + (sci[ePos + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exp10);
    const int k = int(digits.size());
    const int n = exp10 + 1;  // the decimal point sits after n digits
    std::string out = negative ? "-" : "";
    // All digits lie left of the point: 1500 has digits "15" and n = 4, so two zeros and ".0"
    // follow.
    if (k <= n && n <= 21) {
        out += digits;
        out.append(size_t(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= 21) {
        // The point falls among the digits: 12.5 has digits "125" and n = 2.
        out += digits.substr(0, size_t(n));
        out += '.';
        out += digits.substr(size_t(n));
    } else if (-6 < n && n <= 0) {
        // The value is below 1: 0.00012 has digits "12" and n = -3, giving three zeros after "0.".
        out += "0.";
        out.append(size_t(-n), '0');
        out += digits;
    } else {
        // Too large or too small for plain decimals: 1e21 has n = 22 and gives "1e+21", 1e-7 has n
        // = -6 and gives "1e-7".
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += n - 1 >= 0 ? '+' : '-';
        out += std::to_string(std::abs(n - 1));
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

std::optional<QDateTime> parseIsoDateTime(QStringView s)
{
    qsizetype pos = 0;
    int sign = 1;
    if (pos < s.size() && (s[pos] == u'+' || s[pos] == u'-')) {
        sign = s[pos] == u'-' ? -1 : 1;
        ++pos;
    }
    qsizetype run = 0;
    while (pos + run < s.size() && run < 7 && isDigit(s[pos + run].unicode()))
        ++run;
    // For "20240501" a six-digit year leaves "01" and no day, a five-digit one leaves "501", one
    // digit short; four digits give 2024, 05, 01. Parts are created afresh for each try because a
    // failed one may have filled some in.
    for (int yearLen = 6; yearLen >= 4; --yearLen) {
        if (run < yearLen)
            continue;
        DateParts p;
        qsizetype q = pos;
        readDigits(s, q, yearLen, p.year);
        p.year *= sign;
        if (!parseAfterYear(s, q, p))
            continue;
        const QDate date(p.year, p.month, p.day);
        const QTime time(p.hour, p.minute, p.second, p.msec);
        // The first year length that fits the grammar is final, so "2024-02-30" gives nothing and
        // no shorter year is tried.
        if (!date.isValid() || !time.isValid())
            return std::nullopt;  // out-of-range parts are rejected rather than carried over
        QDateTime result;
        // Local time is ahead of UTC by the offset, so it is subtracted: 10:00+04:00 becomes 06:00
        // UTC.
        if (p.hasZone)
            result = QDateTime(date, time, Qt::UTC).addSecs(-p.offsetSeconds);
        else
            result = QDateTime(date, time, Qt::LocalTime);
        if (!result.isValid())
            return std::nullopt;
        return result;
    }
    return std::nullopt;
}

std::optional<QJsonValue> decodeJsonText(const QString& text)
{
    // QJsonDocument takes only an object or an array at the top level; wrapping the text in a list
    // lets any JSON value through, and a valid text always gives exactly one element.
    QByteArray wrapped;
    wrapped.reserve(text.size() + 2);
    wrapped.append('[');
    wrapped.append(text.toUtf8());
    wrapped.append(']');
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    const QJsonArray list = doc.array();
    // Refuses an empty text, which wraps to "[]", and "1,2", which wraps to a valid list of two.
    if (list.size() != 1)
        return std::nullopt;
    return list.first();
}

qint64 asInt(const QJsonValue& value, qint64 fallback)
{
    switch (value.type()) {
    case QJsonValue::Double: {
        const Number n = numberOf(value);
        // Integers skip the real path, so they arrive exact and need no clamping.
        return n.isInteger ? n.integer : truncateToInt(n.real, fallback);
    }
    case QJsonValue::String:
        // Stricter than the number case: the number 12.5 gives 12, but the text "12.5" gives the
        // fallback.
        return parseIntText(value.toString()).value_or(fallback);
    default:
        return fallback;
    }
}

std::optional<qint64> asIntOrNull(const QJsonValue& value)
{
    if (isAbsent(value))
        return std::nullopt;
    const qint64 v = asInt(value, kNullMarker);
    // The comparison follows truncation, so a real such as -2147483648.7 is also taken for the
    // marker.
    if (v == kNullMarker)
        return std::nullopt;
    return v;
}

double asDouble(const QJsonValue& value, double fallback)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return numberOf(value).real;
    case QJsonValue::String:
        return parseDoubleText(value.toString()).value_or(fallback);
    default:
        return fallback;
    }
}

QString asString(const QJsonValue& value, const QString& fallback)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const Number n = numberOf(value);
        // Integers are printed directly, since doubleText would add ".0" to them.
        return n.isInteger ? QString::number(n.integer) : doubleText(n.real);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
    case QJsonValue::Object:
        return compactJson(value);
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return fallback;
}

std::optional<QString> asStringOrNull(const QJsonValue& value)
{
    if (isAbsent(value))
        return std::nullopt;
    // Null is already out, so an empty result can only come from an empty text; even an empty list
    // gives "[]".
    QString text = asString(value);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

bool asBool(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double: {
        const Number n = numberOf(value);
        return n.isInteger ? n.integer != 0 : n.real != 0.0;
    }
    case QJsonValue::String: {
        const QString text = value.toString();
        // Blanks are not trimmed, so " true" is false. The length test spares longer texts the
        // lower-casing.
        return text == u"1" || (text.size() == 4 && text.toLower() == u"true");
    }
    default:
        return false;
    }
}

std::optional<QDateTime> asDate(const QJsonValue& value)
{
    if (isAbsent(value))
        return std::nullopt;
    if (value.isString())
        return parseIsoDateTime(value.toString());
    // The number 20240501 becomes the text "20240501" and so reads as 1 May 2024; a boolean's
    // "true" fails to parse.
    return parseIsoDateTime(asString(value));
}

QJsonValue firstPresent(const QJsonObject& object, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        QJsonValue value = object.value(QLatin1String(key));
        // A null moves on to the next key, but an empty text counts as present and ends the
        // search, so the order of `keys` sets the priority.
        if (!isAbsent(value))
            return value;
    }
    return QJsonValue(QJsonValue::Undefined);
}

std::optional<QString> firstPresentText(const QJsonObject& object, std::initializer_list<const char*> keys)
{
    const QJsonValue value = firstPresent(object, keys);
    // Tested before asString, which would turn "no key" into an empty text; a key that really
    // holds an empty text returns one.
    if (isAbsent(value))
        return std::nullopt;
    return asString(value);
}

}  // namespace orvo
