/*
 * Turns the JSON value of a custom field into the one-line text of a list cell. cfListCellValue
 * settles missing values first, then chooses by field type and sends both date types through
 * formatCfDate. That function rearranges the written digits where it can and falls back to real
 * date parsing.
 */
#include "widgets/custom_fields/custom_field_cells.h"

#include "models/json_readers.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QStringList>

namespace orvo {

QString cfListCellValue(const CustomFieldDef& def, const QJsonValue& value)
{
    // Tested before the type, so an absent checkbox value shows "-" and not the cross of a false
    // one.
    if (isAbsent(value) || (value.isString() && value.toString().isEmpty()))
        return QStringLiteral("-");
    switch (def.fieldType) {
    case CfType::checkbox:
        return asBool(value) ? QStringLiteral("✓") : QStringLiteral("✗");
    case CfType::gps:
        return def.displayValue(value);
    case CfType::datetime:
        return formatCfDate(value, true);
    case CfType::date:
        return formatCfDate(value, false);
    case CfType::multiselect:
        if (value.isArray()) {
            QStringList parts;
            for (const QJsonValue& e : value.toArray())
                parts.append(asString(e));
            return parts.join(QStringLiteral(", "));
        }
        // A multi-select value that is not an array is left to the definition's own display text.
        return def.displayValue(value);
    default:
        return asString(value);
    }
}

QString formatCfDate(const QJsonValue& value, bool withTime)
{
    const QString text = asString(value).trimmed();
    if (text.isEmpty())
        return QString();
    // Not anchored, so anything after the matched part, such as seconds or a zone, is ignored. The
    // time group is optional: a bare date in a datetime field shows no time.
    static const QRegularExpression datePattern(
        QStringLiteral("(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2}))?"));
    const QRegularExpressionMatch match = datePattern.match(text);
    if (match.hasMatch()) {
        // "2024-03-05T23:30:00Z" becomes "05/03/2024 23:30" with time; the zone never shifts the
        // day.
        QString result = match.captured(3) + QLatin1Char('/') + match.captured(2) + QLatin1Char('/') + match.captured(1);
        if (withTime && match.hasCaptured(4))
            result += QLatin1Char(' ') + match.captured(4) + QLatin1Char(':') + match.captured(5);
        return result;
    }
    const std::optional<QDateTime> parsed = parseIsoDateTime(text);
    if (!parsed || !parsed->isValid())
        return text;
    // A zoned instant keeps the parts it was written with, read in UTC.
    const QDateTime at = parsed->timeSpec() == Qt::LocalTime ? *parsed : parsed->toUTC();
    QString result = QStringLiteral("%1/%2/%3")
                         .arg(at.date().day(), 2, 10, QLatin1Char('0'))
                         .arg(at.date().month(), 2, 10, QLatin1Char('0'))
                         .arg(at.date().year());
    if (withTime)
        result += QStringLiteral(" %1:%2").arg(at.time().hour(), 2, 10, QLatin1Char('0')).arg(at.time().minute(), 2, 10, QLatin1Char('0'));
    return result;
}

}  // namespace orvo
