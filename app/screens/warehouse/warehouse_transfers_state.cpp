/*
 * Supplies the transfer list with its status filter, the texts of one transfer and the requests
 * behind the page. The static functions read a transfer's JSON and fill in fallbacks for missing
 * fields. The coroutines turn an ApiException into a text or an empty result, so the caller shows
 * a message and does not need to catch it. After a step succeeds, the list is refreshed from here.
 */
#include "screens/warehouse/warehouse_transfers_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "state/app_state.h"
#include "i18n/counts.h"

#include <QPointer>

#define L QStringLiteral

namespace orvo {

WarehouseTransfersState::WarehouseTransfersState(QObject* parent) : StockListState(parent) { makeList(listOptions()); }

EntityListStateOptions WarehouseTransfersState::listOptions()
{
    EntityListStateOptions q;
    q.endpoint = L("/warehouse/transfers");
    q.searchable = false;
    // Each chip pairs a translated label with the raw status: "draft" takes its label from the key
    // "rec.draft" and keeps "draft" as the value to filter by.
    for (const QString& status : {L("draft"), L("in_transit"), L("completed"), L("canceled")})
        q.quickFilters.append({i18n::tr(L("rec.") + status), status});
    q.filterParam = L("status");
    return q;
}

void WarehouseTransfersState::relabel()
{
    // Starts from the list's present options and replaces just the chips, so the other settings
    // made on them are kept.
    EntityListStateOptions q = list()->options();
    q.quickFilters = listOptions().quickFilters;
    list()->setOptions(std::move(q));
}

QString WarehouseTransfersState::manageRight() { return L("warehouse_transfers.manage"); }

bool WarehouseTransfersState::canManage() { return AppState::instance().can(manageRight()); }

QString WarehouseTransfersState::statusOf(const QJsonObject& transfer)
{
    // An empty status is treated like a missing one. Both then count as a draft, for which stepFor
    // offers "ship".
    const QString status = asString(transfer.value(L("status")));
    return status.isEmpty() ? L("draft") : status;
}

// The step follows the status: a draft can be shipped, a transfer in transit received.
// "completed", "canceled" and an unknown status give an empty string, as does a user without the
// right.
QString WarehouseTransfersState::stepFor(const QString& status, bool manage)
{
    if (!manage)
        return {};
    if (status == QLatin1String("draft"))
        return L("ship");
    if (status == QLatin1String("in_transit"))
        return L("receive");
    return {};
}

QString WarehouseTransfersState::route(const QJsonObject& transfer)
{
    return asString(transfer.value(L("from_warehouse_name")), L("?")) + L(" → ") +
           asString(transfer.value(L("to_warehouse_name")), L("?"));
}

QString WarehouseTransfersState::createdAt(const QJsonObject& transfer)
{
    const std::optional<QDateTime> at = asDate(transfer.value(L("created_at")));
    return at ? i18n::fmtShortDateTime(*at) : QString();
}

SubtitleParts WarehouseTransfersState::subtitle(const QJsonObject& transfer)
{
    return SubtitleParts()
        .outside(asString(transfer.value(L("transfer_number"))))
        .own(i18n::trCount(L("common.itemCount"), asInt(transfer.value(L("items_count")))))
        .own(createdAt(transfer));
}

QList<QJsonObject> WarehouseTransfersState::itemsOf(const QJsonObject& detail)
{
    return warehouse::objectsOf(detail.value(L("items")));
}

QCoro::Task<TransferDetail> WarehouseTransfersState::loadDetail(qint64 id)
{
    // Declared outside the try block because it is read after it.
    QJsonObject answer;
    try {
        auto call = ApiClient::instance().get(L("/warehouse/transfers/") + QString::number(id));
        answer = co_await std::move(call);
    } catch (const ApiException& e) {
        co_return TransferDetail{std::nullopt, e.error()};
    }
    const QJsonValue data = answer.value(L("data"));
    // An answer can arrive without an error and still hold no record; the caller then gets a text
    // in place of an empty detail.
    if (!data.isObject())
        co_return TransferDetail{std::nullopt, i18n::tr(L("common.noData"))};
    co_return TransferDetail{data.toObject(), QString()};
}

QCoro::Task<std::optional<QString>> WarehouseTransfersState::takeStep(qint64 id, QString step)
{
    // Taken before the request, while the state surely exists, so that it can tell after the wait
    // whether the state is still there.
    const LoadTicket ticket = m_guard.current();
    try {
        const QString path = L("/warehouse/transfers/") + QString::number(id) + L("/") + step;
        const QJsonValue body(QJsonObject{});
        auto call = ApiClient::instance().post(path, body);
        co_await std::move(call);
    } catch (const ApiException& e) {
        // Touches no member, so it needs no check that the state is alive.
        co_return e.error();
    }
    // The step has already succeeded, so this still reports no refusal; only the refresh is
    // skipped, since list() needs a living state.
    if (!ticket.ownerAlive())
        co_return std::nullopt;
    auto reload = list()->refresh();
    co_await std::move(reload);
    co_return std::nullopt;
}

QCoro::Task<std::optional<TransferChoices>> WarehouseTransfersState::transferChoices()
{
    QPointer<WarehouseTransfersState> self(this);
    TransferChoices choices;
    auto warehouses = warehouse::loadList(L("/warehouse/warehouses"));
    choices.warehouses = co_await std::move(warehouses);
    // Stops before the second request when the state has gone during the first.
    if (!self)
        co_return std::nullopt;
    auto products = warehouse::loadProductChoices();
    choices.products = co_await std::move(products);
    // A transfer needs two different ends and something to move, so one warehouse or an empty
    // product list gives no choices at all.
    if (!self || choices.warehouses.size() < 2 || choices.products.isEmpty())
        co_return std::nullopt;
    co_return choices;
}

}  // namespace orvo
