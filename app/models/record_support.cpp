/*
 * Turns loosely shaped JSON members into checked Qt values and puts names together for the record
 * readers. Optional members that are absent or null come back empty, while a wrong shape throws
 * JsonTypeError through one shared helper. The only state is one program-wide function pointer,
 * null until setTextLookup is called.
 */
#include "models/record_support.h"

namespace orvo::records {

namespace {

// The first character as the reader sees it: a whole code point, so that a name starting with a
// character outside the basic plane is not cut in half.
QString firstCharacter(const QString& text)
{
    // The size test must come first, because at(1) is out of range in a one-character text. A lone
    // surrogate or an empty text falls through to left(1).
    if (text.size() >= 2 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate())
        return text.left(2);
    return text.left(1);
}

[[noreturn]] void typeFailure(const char* what, const char* expected)
{
    throw JsonTypeError(std::string("\"") + what + "\" is not " + expected);
}

}  // namespace

QJsonValue fieldOr(const QJsonObject& o, const char* key, const char* otherKey)
{
    QJsonValue v = field(o, key);
    // Only absent or null moves on to `otherKey`; an empty text under `key` is returned as it is.
    return isAbsent(v) ? field(o, otherKey) : v;
}

QString joinNonEmpty(const QString& first, const QString& last)
{
    if (first.isEmpty())
        return last;
    if (last.isEmpty())
        return first;
    return first + QLatin1Char(' ') + last;
}

QString joinedName(const QJsonObject& o, const char* firstKey, const char* lastKey)
{
    return joinNonEmpty(asString(field(o, firstKey)), asString(field(o, lastKey)));
}

QString trimmedName(const QString& first, const QString& last)
{
    // The trim also removes the blank left by an empty part: "" and "Lee" give " Lee", then "Lee".
    return (first + QLatin1Char(' ') + last).trimmed();
}

QString initialsOf(const QString& first, const QString& last, const QString& whenEmpty)
{
    if (first.isEmpty() && last.isEmpty())
        return whenEmpty;
    return (firstCharacter(first) + firstCharacter(last)).toUpper();
}

QStringList asStringList(const QJsonValue& value)
{
    if (isAbsent(value))
        return {};
    QJsonValue list = value;
    if (value.isString()) {
        const QString text = value.toString();
        const std::optional<QJsonValue> decoded = decodeJsonText(text);
        if (!decoded)
            return text.isEmpty() ? QStringList() : QStringList{text};
        list = *decoded;
    }
    // Text that decoded to something other than a list ends here with no elements, whereas text
    // that did not decode was returned above as the one element.
    if (!list.isArray())
        return {};
    QStringList out;
    const QJsonArray elements = list.toArray();
    out.reserve(elements.size());
    for (const QJsonValue& e : elements)
        out.append(asString(e));
    return out;
}

QJsonObject requireObject(const QJsonValue& value, const char* what)
{
    if (!value.isObject())
        typeFailure(what, "an object");
    return value.toObject();
}

QJsonArray optionalList(const QJsonValue& value, const char* what)
{
    if (isAbsent(value))
        return {};
    if (!value.isArray())
        typeFailure(what, "a list");
    return value.toArray();
}

QList<QJsonObject> objectRows(const QJsonValue& value, const char* what)
{
    const QJsonArray list = optionalList(value, what);
    QList<QJsonObject> rows;
    rows.reserve(list.size());
    for (const QJsonValue& element : list) {
        if (element.isObject())
            rows.append(element.toObject());
    }
    // So [1, {…}] gives one row and [] gives none, but [1, 2] throws.
    if (rows.isEmpty() && !list.isEmpty())
        typeFailure(what, "a list of objects");
    return rows;
}

QJsonObject optionalObject(const QJsonValue& value, const char* what)
{
    if (isAbsent(value))
        return {};
    if (!value.isObject())
        typeFailure(what, "an object");
    return value.toObject();
}

namespace {

TextLookup& textLookup()
{
    static TextLookup lookup = nullptr;
    return lookup;
}

}  // namespace

void setTextLookup(TextLookup lookup)
{
    textLookup() = lookup;
}

QString lookupText(const QString& key, const QString& untranslated)
{
    // Read once, so that the null test and the call use the same pointer.
    const TextLookup lookup = textLookup();
    return lookup ? lookup(key) : untranslated;
}

}  // namespace orvo::records
