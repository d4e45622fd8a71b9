/*
 * Holds the type and day filters of the stock movement list and turns one movement's JSON into
 * display texts, an icon and a colour. The setters store a value and call filterChanged; the query
 * callback given to the list in the constructor reads the stored values. The sign of
 * quantity_delta decides text, colour and icon alike, so they cannot disagree.
 */
#include "screens/warehouse/warehouse_movements_state.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/warehouse/warehouse_api.h"
#include "utils/record_format.h"
#include "widgets/views/code_pills.h"

#define L QStringLiteral

namespace orvo {

namespace {

double deltaOf(const QJsonObject& movement) { return warehouse::quantityOf(movement.value(L("quantity_delta"))); }

}  // namespace

WarehouseMovementsState::WarehouseMovementsState(QObject* parent) : StockListState(parent)
{
    EntityListStateOptions q;
    q.endpoint = L("/warehouse/movements");
    q.searchable = false;
    // The filters are read when the callback runs, so a later change needs no new callback. An
    // unset filter adds no parameter. With type "issue" and a first day of 5 March 2024 it adds
    // type=issue and from=2024-03-05.
    makeList(std::move(q), [this](QueryMap& query) {
        if (m_type)
            query.insert(L("type"), *m_type);
        if (m_from)
            query.insert(L("from"), dateKey(*m_from));
        if (m_to)
            query.insert(L("to"), dateKey(*m_to));
    });
}

void WarehouseMovementsState::setType(std::optional<QString> type)
{
    // Stored before filterChanged, because the reload it starts builds its query from this member.
    m_type = std::move(type);
    filterChanged();
}

void WarehouseMovementsState::setFrom(std::optional<QDate> day)
{
    m_from = day;
    filterChanged();
}

void WarehouseMovementsState::setTo(std::optional<QDate> day)
{
    m_to = day;
    filterChanged();
}

QStringList WarehouseMovementsState::journalTypes()
{
    return {L("receive"), L("issue"), L("adjustment"), L("transfer_in"), L("transfer_out"), L("return"), L("damage")};
}

QString WarehouseMovementsState::dateKey(const QDate& day)
{
    // Month and day are padded to two digits in base 10, so year 2024, month 3, day 5 gives
    // "2024-03-05".
    return QString::number(day.year()) + L("-") + QStringLiteral("%1").arg(day.month(), 2, 10, QLatin1Char('0')) + L("-") +
           QStringLiteral("%1").arg(day.day(), 2, 10, QLatin1Char('0'));
}

QString WarehouseMovementsState::changeText(const QJsonObject& movement)
{
    const double delta = deltaOf(movement);
    // A negative number brings its own minus sign; zero and above get a plus, so 0 reads "+0".
    return delta < 0 ? warehouse::quantityNumber(delta) : L("+") + warehouse::quantityNumber(delta);
}

QColor WarehouseMovementsState::changeColour(const QJsonObject& movement)
{
    return QColor(deltaOf(movement) < 0 ? L("#EF4444") : L("#22C55E"));
}

QString WarehouseMovementsState::changeIcon(const QJsonObject& movement)
{
    return deltaOf(movement) < 0 ? L("arrow_upward") : L("arrow_downward");
}

QString WarehouseMovementsState::beforeAfter(const QJsonObject& movement)
{
    return warehouse::stockNumber(movement.value(L("quantity_before"))) + L(" → ") +
           warehouse::stockNumber(movement.value(L("quantity_after")));
}

QString WarehouseMovementsState::performedAt(const QJsonObject& movement)
{
    const std::optional<QDateTime> at = asDate(movement.value(L("performed_at")));
    return at ? i18n::fmtShortDateTime(*at) : QString();
}

QString WarehouseMovementsState::subtitle(const QJsonObject& movement)
{
    // fullName gets an empty fallback here, so a missing performer leaves an empty part instead of
    // a placeholder.
    QStringList parts{codeLabel(CodeKind::MovementType, asString(movement.value(L("movement_type")))), asString(movement.value(L("warehouse_name"))),
                      asString(movement.value(L("reference_number"))), performedAt(movement),
                      fullName(movement, L("performer_first_name"), L("performer_last_name"), QString())};
    // Removes the empty parts before joining, so a movement without a reference number does not
    // show two separators in a row.
    parts.removeAll(QString());
    return parts.join(L(" · "));
}

}  // namespace orvo
