/*
 * Decides which actions a record's row offers and prepares a record for being written back with a
 * new status. Rights are read into a RecordRights and handed to rowMenuItems, which adds items by
 * those rights, the record kind and the record's own fields. For a status change, recordWithStatus
 * runs each top-level value through dateTimeForStorage, which splits the text with one shared
 * pattern and uses offsetSeconds to find the UTC time.
 */
#include "screens/sales/record_actions.h"

#include "models/json_readers.h"
#include "state/app_state.h"

#include <QDateTime>
#include <QRegularExpression>

namespace orvo {

namespace {

#define L QStringLiteral

// The whole text: date, "T", time to the second, an optional fraction, an optional zone.
const QRegularExpression& dateTimePattern()
{
    static const QRegularExpression pattern(
        L(R"(^(\d{4}-\d{2}-\d{2})T(\d{2}:\d{2}:\d{2})(?:[.,]\d+)?(Z|[+-]\d{2}(?::?\d{2})?)?$)"));
    return pattern;
}

// Seconds east of UTC of "+04:00", "-0530" or "+04"; nothing for a value out of range.
std::optional<int> offsetSeconds(const QString& zone)
{
    const int sign = zone.startsWith(QLatin1Char('-')) ? -1 : 1;
    QString digits = zone.mid(1);
    digits.remove(QLatin1Char(':'));
    const int hours = digits.left(2).toInt();
    const int minutes = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
    // The pattern lets any two digits through, so "+99:00" gets this far and is refused here.
    // "-0530" passes and gives -(5 * 3600 + 30 * 60) = -19800.
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return sign * (hours * 3600 + minutes * 60);
}

}  // namespace

RecordRights RecordRights::of(RecordKind kind)
{
    const AppState& app = AppState::instance();
    const QString& base = recordKindDef(kind).permBase;
    return {app.can(base + L(".edit")), app.can(base + L(".delete"))};
}

bool isConvertedRequest(const QJsonObject& record)
{
    return asBool(record.value(L("is_converted_to_order")));
}

bool isRefundable(const QJsonObject& record)
{
    return asString(record.value(L("transaction_type"))) == QLatin1String("payment")
        && asString(record.value(L("status"))) == QLatin1String("completed")
        && isAbsent(record.value(L("original_transaction_id"))) && !asBool(record.value(L("is_refunded")));
}

QList<RowMenuItem> rowMenuItems(RecordKind kind, const QJsonObject& record, const RecordRights& rights)
{
    QList<RowMenuItem> items{{RowMenuAction::view, L("common.view")}};
    // Status, convert and refund have no right of their own: they all hang on the edit right.
    if (rights.edit) {
        items.append({RowMenuAction::edit, L("common.edit")});
        items.append({RowMenuAction::status, L("act.changeStatus")});
        if (kind == RecordKind::requests && !isConvertedRequest(record))
            items.append({RowMenuAction::convert, L("act.convertToOrder")});
        if (kind == RecordKind::transactions && isRefundable(record))
            items.append({RowMenuAction::refund, L("rec.refund")});
    }
    if (rights.remove)
        items.append({RowMenuAction::remove, L("common.delete")});
    return items;
}

QJsonValue dateTimeForStorage(const QJsonValue& value)
{
    if (!value.isString())
        return value;
    const QRegularExpressionMatch match = dateTimePattern().match(value.toString());
    if (!match.hasMatch())
        return value;
    const QString day = match.captured(1);
    const QString clock = match.captured(2);
    const QString zone = match.captured(3);
    if (zone.isEmpty() || zone == QLatin1String("Z"))
        return day + QLatin1Char(' ') + clock;
    const std::optional<int> offset = offsetSeconds(zone);
    // "2025-03-05T01:30:00+04:00" has the offset 14400 and becomes "2025-03-04 21:30:00", so the
    // day can change too. Without an offset the 0 just fills the argument, as the next check
    // discards the moment.
    const QDateTime moment(QDate::fromString(day, Qt::ISODate), QTime::fromString(clock, L("HH:mm:ss")),
                           Qt::OffsetFromUTC, offset.value_or(0));
    // A day outside the calendar, such as 2025-02-30, matches the pattern but makes no valid
    // moment, so its digits are kept.
    if (!offset || !moment.isValid())
        return day + QLatin1Char(' ') + clock;
    return moment.toUTC().toString(L("yyyy-MM-dd HH:mm:ss"));
}

QJsonObject recordWithStatus(const QJsonObject& record, const QString& status)
{
    QJsonObject copy = record;
    copy.insert(L("status"), status);
    // Values are picked by their form, not by their key; the caller's record stays as it was.
    for (auto it = copy.begin(); it != copy.end(); ++it)
        it.value() = dateTimeForStorage(it.value());
    return copy;
}

}  // namespace orvo
