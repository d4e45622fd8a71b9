/*
 * Holds the custom-field values of one record during editing and the rules that turn stored JSON
 * into editor states and back. The constructor fills the working values from the record or the
 * defaults, setValue() overwrites them one by one, validate() checks them, and collect() lays them
 * over the untouched record. The free functions keep no state.
 */
#include "widgets/custom_fields/custom_fields_controller.h"

#include "models/json_readers.h"
#include "widgets/custom_fields/custom_field_changes.h"

#include <QJsonArray>

namespace orvo {

CustomFieldsController::CustomFieldsController(QList<CustomFieldDef> defs, QJsonObject record)
    : m_defs(std::move(defs)), m_record(std::move(record))
{
    for (const CustomFieldDef& def : m_defs) {
        QJsonValue start;
        // Tests for the key, not for a value: a field stored as null was emptied on the record, so
        // its default must not come back.
        if (m_record.contains(def.fieldName))
            start = m_record.value(def.fieldName);
        else if (def.defaultValue)
            start = *def.defaultValue;
        // Skipped fields count as missing in validate(), yet a null or empty entry of the record
        // still goes out through collect(), which starts from the record.
        if (isAbsent(start) || asString(start).isEmpty())
            continue;
        m_values.insert(def.fieldName, start);
    }
}

void CustomFieldsController::setValue(const QString& fieldName, const QJsonValue& value)
{
    m_values.insert(fieldName, value);
}

QJsonObject CustomFieldsController::collect() const
{
    // With the record {"a": "1", "old": "x"} and the value "2" for "a", the result is {"a": "2",
    // "old": "x"}. Defaults taken up by the constructor are included too.
    QJsonObject collected = m_record;
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
        collected.insert(it.key(), it.value());
    return collected;
}

std::optional<QString> CustomFieldsController::validate() const
{
    for (const CustomFieldDef& def : m_defs) {
        if (!def.isRequired)
            continue;
        // A field without an entry reads as undefined, which counts as missing.
        const QJsonValue value = m_values.value(def.fieldName);
        const bool missing = isAbsent(value) || (value.isString() && value.toString().trimmed().isEmpty())
            || (value.isArray() && value.toArray().isEmpty());
        if (missing)
            return def.fieldLabel;
    }
    return std::nullopt;
}

bool cfCheckboxTicked(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() == 1.0;
    return value.isString() && (value.toString() == QLatin1String("1") || value.toString() == QLatin1String("true"));
}

QStringList cfChosenOptions(const QJsonValue& value)
{
    QStringList chosen;
    if (value.isArray()) {
        for (const QJsonValue& e : value.toArray())
            chosen.append(asString(e));
    } else if (value.isString()) {
        chosen = splitOptions(value.toString(), QLatin1Char(','));
    }
    return chosen;
}

QStringList cfToggleOption(QStringList chosen, const QString& option, bool selected)
{
    // Removing first keeps an option from appearing twice. Selecting "a" in ["a", "b"] therefore
    // gives ["b", "a"].
    chosen.removeAll(option);
    if (selected)
        chosen.append(option);
    return chosen;
}

namespace {
std::optional<double> coordinateOf(const QJsonValue& value)
{
    if (isAbsent(value))
        return std::nullopt;
    // Going through text lets the number 40.5 and the text " 40.5 " read alike.
    return parseDoubleText(asString(value).trimmed());
}
}  // namespace

CfGps cfGpsOf(const QJsonValue& value)
{
    CfGps gps;
    if (value.isObject()) {
        const QJsonObject o = value.toObject();
        const QJsonValue lat = o.value(QStringLiteral("lat"));
        const QJsonValue lng = o.value(QStringLiteral("lng"));
        // The long key is used only when the short one is absent or null; a "lat" that is present
        // but unreadable is not replaced by "latitude".
        gps.lat = coordinateOf(isAbsent(lat) ? o.value(QStringLiteral("latitude")) : lat);
        gps.lng = coordinateOf(isAbsent(lng) ? o.value(QStringLiteral("longitude")) : lng);
    } else if (value.isString() && value.toString().contains(QLatin1Char(','))) {
        const QStringList parts = value.toString().split(QLatin1Char(','));
        // The comma found above guarantees two pieces. "40.18, 44.51, 900" gives 40.18 and 44.51,
        // and the third piece is ignored.
        gps.lat = parseDoubleText(parts.at(0).trimmed());
        gps.lng = parseDoubleText(parts.at(1).trimmed());
    }
    return gps;
}

QString cfGpsText(const std::optional<double>& coordinate)
{
    return coordinate ? doubleText(*coordinate) : QString();
}

std::optional<double> cfGpsCoordinate(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return parseDoubleText(text.trimmed());
}

QJsonObject cfGpsValue(const CfGps& gps)
{
    // Both keys are written even when a coordinate is absent, so clearing both boxes stores two
    // nulls rather than removing the field.
    return {{QStringLiteral("lat"), gps.lat ? QJsonValue(*gps.lat) : QJsonValue()},
            {QStringLiteral("lng"), gps.lng ? QJsonValue(*gps.lng) : QJsonValue()}};
}

QDateTime cfPickerStart(const QJsonValue& value, const QDateTime& now)
{
    const std::optional<QDateTime> stored = asDate(value);
    if (!stored || !stored->isValid())
        return now;
    // A stored instant with a zone opens on its local day and time.
    return stored->timeSpec() == Qt::LocalTime ? *stored : stored->toLocalTime();
}

// For a day in 2024 the range runs from 1 January 2014 to 1 January 2034.
QDate cfFirstPickableDay(const QDate& today) { return QDate(today.year() - 10, 1, 1); }

QDate cfLastPickableDay(const QDate& today) { return QDate(today.year() + 10, 1, 1); }

QString cfPickedValue(const QDate& day, const std::optional<QTime>& time, bool withTime)
{
    if (!withTime)
        return day.toString(QStringLiteral("yyyy-MM-dd"));
    // Rebuilt from hour and minute alone: 14:05:37 is stored as "14:05:00".
    const QTime at = time ? QTime(time->hour(), time->minute()) : QTime(0, 0);
    return QDateTime(day, at).toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral(":00");
}

}  // namespace orvo
