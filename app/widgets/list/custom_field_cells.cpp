/*
 * Turns a stored JSON value into cell text in two stages: empty values of any field type become a
 * dash first, then the field type picks the format. Date text that cannot be parsed is shown as
 * stored.
 */
#include "widgets/list/custom_field_cells.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"

#include <QJsonArray>

namespace orvo {

QString cfListCellValue(const CustomFieldDef& def, const QJsonValue& value)
{
    const QString none = QStringLiteral("-");
    // False and 0 are not empty here, so an unticked box shows its cross while a null one shows
    // the dash.
    if (value.isNull() || value.isUndefined() || (value.isString() && value.toString().trimmed().isEmpty())
        || (value.isArray() && value.toArray().isEmpty()))
        return none;
    switch (def.fieldType) {
    case CfType::checkbox:
        return asBool(value) ? QStringLiteral("✓") : QStringLiteral("✗");
    case CfType::date:
    case CfType::datetime: {
        const QString text = asString(value);
        if (def.fieldType == CfType::date) {
            // A stored day is a calendar day, not a moment: no time zone may move it.
            const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
            if (day.isValid())
                return i18n::fmtDate(QDateTime(day, QTime(0, 0)));
        } else if (const std::optional<QDateTime> moment = parseIsoDateTime(text)) {
            return i18n::fmtDateTime(*moment);
        }
        return text;
    }
    default:
        return def.displayValue(value);
    }
}

}  // namespace orvo
