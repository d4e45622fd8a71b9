/*
 * Reads the definitions of custom fields and turns stored values into display text. fromJson maps
 * the type name through parseCfType and the choices through parseOptions; displayValue then
 * formats by that type, calling parseOptions again for a multiselect value that is not a JSON
 * list. readCustomFields works apart from these and unpacks the object that holds the values.
 */
#include "models/custom_field.h"

#include "models/record_support.h"

#include <QJsonArray>

namespace orvo {

using records::field;

namespace {

// The raw "options" value as option texts: a JSON list (or a text holding one) of texts or
// {value, label} objects, or plain comma-separated text.
QStringList parseOptions(const QJsonValue& value)
{
    QJsonValue list = value;
    if (value.isString()) {
        const QString text = value.toString();
        if (text.trimmed().isEmpty())
            return {};
        // Text that does not decode is split at commas: "Red, Green,,Blue" gives Red, Green and
        // Blue, the empty piece being dropped.
        const std::optional<QJsonValue> decoded = decodeJsonText(text);
        if (!decoded) {
            QStringList options;
            for (const QString& piece : text.split(QLatin1Char(','))) {
                const QString option = piece.trimmed();
                if (!option.isEmpty())
                    options.append(option);
            }
            return options;
        }
        list = *decoded;
    }
    // Text that decodes to something else, such as an object, ends here with no options; it is not
    // split at commas.
    if (!list.isArray())
        return {};
    QStringList options;
    for (const QJsonValue& e : list.toArray()) {
        if (e.isObject()) {
            const QJsonObject o = e.toObject();
            // An object with neither key still adds an entry, so the options keep the list's
            // length and order.
            const QJsonValue v = records::fieldOr(o, "value", "label");
            options.append(isAbsent(v) ? asString(e) : asString(v));
        } else {
            options.append(asString(e));
        }
    }
    return options;
}

}  // namespace

CfType parseCfType(const std::optional<QString>& fieldType)
{
    static const std::pair<const char16_t*, CfType> kinds[] = {
        {u"textarea", CfType::textarea}, {u"number", CfType::number},
        {u"decimal", CfType::decimal},   {u"date", CfType::date},
        {u"datetime", CfType::datetime}, {u"select", CfType::select},
        {u"multiselect", CfType::multiselect}, {u"checkbox", CfType::checkbox},
        {u"url", CfType::url},           {u"email", CfType::email},
        {u"phone", CfType::phone},       {u"gps", CfType::gps},
        {u"color", CfType::color},       {u"file", CfType::file},
    };
    if (!fieldType)
        return CfType::text;
    // The match is exact, case included: "Date" does not match "date" and is treated as text, like
    // a name the table lacks.
    for (const auto& [name, kind] : kinds) {
        if (*fieldType == QStringView(name))
            return kind;
    }
    return CfType::text;
}

CustomFieldDef CustomFieldDef::fromJson(const QJsonObject& json)
{
    CustomFieldDef d;
    d.fieldName = asString(field(json, "field_name"));
    d.fieldLabel = asString(field(json, "field_label"));
    d.fieldType = parseCfType(asStringOrNull(field(json, "field_type")));
    d.options = parseOptions(field(json, "options"));
    d.defaultValue = asStringOrNull(field(json, "default_value"));
    d.placeholder = asStringOrNull(field(json, "placeholder"));
    d.isRequired = asBool(field(json, "is_required"));
    d.isSearchable = asBool(field(json, "is_searchable"));
    d.showInList = asBool(field(json, "show_in_list"));
    d.isReadonly = asBool(field(json, "is_readonly"));
    d.sortOrder = asInt(field(json, "sort_order"));
    // Tested before asBool so that a definition without the key counts as active; only a value
    // that is present can switch it off.
    const QJsonValue active = field(json, "is_active");
    d.isActive = isAbsent(active) ? true : asBool(active);
    return d;
}

QString CustomFieldDef::displayValue(const QJsonValue& value, const QString& yes, const QString& no) const
{
    // Comes before the switch so that an unset checkbox shows the dash, while a stored false shows
    // the `no` text.
    if (isAbsent(value) || (value.isString() && value.toString().isEmpty()))
        return QStringLiteral("—");
    switch (fieldType) {
    case CfType::checkbox:
        return asBool(value) ? yes : no;
    case CfType::multiselect: {
        if (value.isArray()) {
            QStringList parts;
            for (const QJsonValue& e : value.toArray())
                parts.append(asString(e));
            return parts.join(QStringLiteral(", "));
        }
        // A selection may also be stored as text: "a,b" shows as "a, b". If nothing can be parsed,
        // the value is shown as plain text by the last line.
        const QStringList chosen = parseOptions(value);
        if (!chosen.isEmpty())
            return chosen.join(QStringLiteral(", "));
        break;
    }
    // A missing coordinate shows as a question mark: an object with only "lat" set to "40.5" gives
    // "40.5, ?". A value that is not an object is shown as plain text.
    case CfType::gps:
        if (value.isObject()) {
            const QJsonObject o = value.toObject();
            const QJsonValue lat = records::fieldOr(o, "lat", "latitude");
            const QJsonValue lng = records::fieldOr(o, "lng", "longitude");
            return (isAbsent(lat) ? QStringLiteral("?") : asString(lat)) + QStringLiteral(", ")
                + (isAbsent(lng) ? QStringLiteral("?") : asString(lng));
        }
        break;
    default:
        break;
    }
    return asString(value);
}

// Null, blank text, text that does not decode and text holding a list all give an empty object, so
// a caller cannot tell them from a record without values.
QJsonObject readCustomFields(const QJsonValue& value)
{
    if (value.isObject())
        return value.toObject();  // JSON keys are texts already
    if (!value.isString())
        return {};
    const QString text = value.toString();
    if (text.trimmed().isEmpty())
        return {};
    const std::optional<QJsonValue> decoded = decodeJsonText(text);
    return decoded && decoded->isObject() ? decoded->toObject() : QJsonObject();
}

}  // namespace orvo
