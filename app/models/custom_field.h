#pragma once

// Custom-field definitions: the kinds of field, the definition record and the readers of the values
// that records carry under "custom_fields".

#include "models/json_readers.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// The kinds of custom field, in their index order.
enum class CfType {
    text,
    textarea,
    number,
    decimal,
    date,
    datetime,
    select,
    multiselect,
    checkbox,
    url,
    email,
    phone,
    gps,
    color,
    file,
};

// The kind named by a "field_type" text (exact, case-sensitive); anything else is `text`.
CfType parseCfType(const std::optional<QString>& fieldType);

// The definition of one custom field. Values the editors write, by kind: texts as typed (number
// and decimal included), dates "yyyy-MM-dd", date-times "yyyy-MM-dd HH:mm:00" local, a select's
// option text, a JSON array for multiselect, JSON true/false for a checkbox, {"lat","lng"} for gps.
struct CustomFieldDef {
    QString fieldName;  // the key of the value inside a record's "custom_fields"
    QString fieldLabel;
    CfType fieldType = CfType::text;
    QStringList options;
    std::optional<QString> defaultValue;  // an empty text counts as none
    std::optional<QString> placeholder;
    bool isRequired = false;
    bool isSearchable = false;
    bool showInList = false;
    bool isReadonly = false;
    qint64 sortOrder = 0;
    bool isActive = true;

    static CustomFieldDef fromJson(const QJsonObject& json);
    bool operator==(const CustomFieldDef&) const = default;

    // The text of a value for read-only views; "—" when there is none. `yes` and `no` are the
    // words of a ticked and an unticked checkbox (views pass the translations of "common.yes" and
    // "common.no").
    QString displayValue(const QJsonValue& value,
                         const QString& yes = QStringLiteral("Այո"),
                         const QString& no = QStringLiteral("Ոչ")) const;
};

// A record's "custom_fields" value as a map of field name to value: an object, or a text holding
// one; anything else is an empty map.
QJsonObject readCustomFields(const QJsonValue& value);

}  // namespace orvo
