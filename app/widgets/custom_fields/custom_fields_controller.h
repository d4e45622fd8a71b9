#pragma once

// The custom-field values of one record while a form edits them, and the value rules of the
// editors (no widgets, so they are tested on their own).

#include "models/custom_field.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace orvo {

class CustomFieldsController {
public:
    // `defs` decide which fields the form shows; `record` is the record's "custom_fields" map
    // (readCustomFields), empty for a new record. A field the record carries, even as null, starts
    // from the record's value; a field the record does not mention starts from its default. A
    // null or empty value is left out.
    CustomFieldsController(QList<CustomFieldDef> defs, QJsonObject record);

    const QList<CustomFieldDef>& defs() const { return m_defs; }
    const QJsonObject& values() const { return m_values; }
    QJsonValue value(const QString& fieldName) const { return m_values.value(fieldName); }
    // An editor's change.
    void setValue(const QString& fieldName, const QJsonValue& value);

    // The record's "custom_fields" for the save request: the record's own map with the form's
    // values over it, so values of fields the form does not show (inactive or deleted fields,
    // or every field when the definitions failed to load) go back unchanged. A copy: later edits
    // do not change it.
    QJsonObject collect() const;
    // The label of the first required field (in `defs` order) without a value: absent, null, a
    // blank text or an empty list. False, 0 and a location without coordinates count as values.
    std::optional<QString> validate() const;

private:
    QList<CustomFieldDef> m_defs;
    QJsonObject m_record;
    QJsonObject m_values;
};

// ----- the editors' value rules --------------------------------------------------------------

// A checkbox is ticked for true, the number 1, and the texts "1" and "true" (exactly).
bool cfCheckboxTicked(const QJsonValue& value);

// The options a multi-select value holds: a list's elements as texts; a text split at "," and
// trimmed (empty pieces dropped); nothing else.
QStringList cfChosenOptions(const QJsonValue& value);
// `chosen` with `option` added at the end (selected) or removed.
QStringList cfToggleOption(QStringList chosen, const QString& option, bool selected);

// The two coordinates of a location value: an object's "lat"/"latitude" and "lng"/"longitude",
// or the first two comma-separated pieces of a text; a part that does not read as a number is
// absent.
struct CfGps {
    std::optional<double> lat;
    std::optional<double> lng;
};
CfGps cfGpsOf(const QJsonValue& value);
// A coordinate box's text: the shortest decimal form ("40.0"), empty when absent.
QString cfGpsText(const std::optional<double>& coordinate);
// A box's text as a coordinate: absent when empty or unreadable.
std::optional<double> cfGpsCoordinate(const QString& text);
// The stored value {"lat": …, "lng": …}, null for an absent coordinate.
QJsonObject cfGpsValue(const CfGps& gps);

// Where the date picker of a date or date-time box opens: the stored text read as a date-time,
// else `now`.
QDateTime cfPickerStart(const QJsonValue& value, const QDateTime& now);
// The days the date picker offers: 1 January ten years before `today`'s year to 1 January ten
// years after it.
QDate cfFirstPickableDay(const QDate& today);
QDate cfLastPickableDay(const QDate& today);
// The stored text of a picked day: "yyyy-MM-dd", or with `withTime` "yyyy-MM-dd HH:mm:00" at the
// chosen time, at 00:00 when no time was chosen.
QString cfPickedValue(const QDate& day, const std::optional<QTime>& time, bool withTime);

}  // namespace orvo
