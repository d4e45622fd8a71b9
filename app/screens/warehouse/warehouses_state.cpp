/*
 * Supplies the warehouse page with an unpaged list and four counters read from one dashboard
 * object. A dashboard load stores the answer's "data" and emits dashboardChanged, after which
 * statCards gives the new texts. A delete goes to the server first, then reloads the list and
 * after it the counters. Members are touched after a wait only once a ticket taken before it still
 * holds.
 */
#include "screens/warehouse/warehouses_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/warehouse/warehouse_api.h"
#include "state/app_state.h"
#include "theme/theme.h"

#include <QJsonArray>

#define L QStringLiteral

namespace orvo {

WarehousesState::WarehousesState(QObject* parent) : QObject(parent)
{
    EntityListStateOptions q;
    q.endpoint = L("/warehouse/warehouses");
    q.searchable = false;
    q.paginated = false;
    m_list = new EntityListState(std::move(q), this);
}

QList<StatCard> WarehousesState::statCards() const
{
    const auto value = [this](const QString& key) -> QString {
        if (!m_dashboard)
            return L("…");
        // "low_stock" is a list, so its length is the count: three entries read "3", and a missing
        // key reads "0".
        if (key == QLatin1String("low_stock"))
            return QString::number(m_dashboard->value(key).toArray().size());
        if (key == QLatin1String("total_quantity"))
            return warehouse::stockNumber(m_dashboard->value(key));
        return QString::number(asInt(m_dashboard->value(key)));
    };
    return {{i18n::tr(L("m2.whWarehouses")), value(L("warehouses_count")), L("warehouse"), T::accent()},
            {i18n::tr(L("m2.whSkus")), value(L("distinct_products")), L("qr_code"), QColor(L("#8B5CF6"))},
            {i18n::tr(L("m2.whTotalQty")), value(L("total_quantity")), L("inventory_2"), QColor(L("#22C55E"))},
            {i18n::tr(L("m2.whLowStock")), value(L("low_stock")), L("warning"), QColor(L("#F59E0B"))}};
}

QStringList WarehousesState::menuEntries(const WarehouseRights& rights)
{
    QStringList entries;
    if (rights.edit)
        entries << L("edit");
    if (rights.seed)
        entries << L("seed");
    if (rights.remove)
        entries << L("delete");
    return entries;
}

WarehouseRights WarehousesState::currentRights()
{
    const AppState& app = AppState::instance();
    return {app.can(L("warehouses.edit")), app.can(L("warehouse_items.manage")), app.can(L("warehouses.delete"))};
}

QCoro::Task<> WarehousesState::loadDashboard()
{
    const LoadTicket ticket = m_dashboardGuard.begin();
    QJsonObject answer;
    try {
        auto call = ApiClient::instance().get(L("/warehouse/dashboard"));
        answer = co_await std::move(call);
    } catch (const ApiException&) {
        co_return;  // the counters keep what they show
    }
    if (!ticket)
        co_return;
    const QJsonValue data = answer.value(L("data"));
    // An answer without a "data" object clears the counters back to "…", unlike a failed request,
    // which leaves the old ones.
    m_dashboard = data.isObject() ? std::optional<QJsonObject>(data.toObject()) : std::nullopt;
    Q_EMIT dashboardChanged();
}

QCoro::Task<> WarehousesState::reloadAfterWrite()
{
    const LoadTicket ticket = m_guard.current();
    // A list that has not started yet is left alone; the counters are loaded all the same.
    if (m_list->started()) {
        auto refresh = m_list->refresh();
        co_await std::move(refresh);
    }
    // This object may be gone after the refresh, and loadDashboard uses its members.
    if (!ticket.ownerAlive())
        co_return;
    auto dashboard = loadDashboard();
    co_await std::move(dashboard);
}

QCoro::Task<std::optional<QString>> WarehousesState::remove(qint64 id)
{
    const LoadTicket ticket = m_guard.current();
    try {
        auto call = ApiClient::instance().del(L("/warehouse/warehouses/") + QString::number(id));
        co_await std::move(call);
    } catch (const ApiException& e) {
        co_return e.error();
    }
    // The delete went through even if the owner is gone, so this is still "no refusal", just
    // without the reload.
    if (!ticket.ownerAlive())
        co_return std::nullopt;
    auto reload = reloadAfterWrite();
    co_await std::move(reload);
    co_return std::nullopt;
}

}  // namespace orvo
