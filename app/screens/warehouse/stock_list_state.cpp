/*
 * Builds a paginated server list whose loads read the current warehouse filter, and reloads it
 * when a filter changes. makeList has to run before setWarehouseId or filterChanged, since both
 * end in a refresh through the pointer it sets. The warehouse choices load on their own path and
 * only redraw the filter row.
 */
#include "screens/warehouse/stock_list_state.h"

#include "utils/spawn.h"

#define L QStringLiteral

namespace orvo {

StockListState::StockListState(QObject* parent) : QObject(parent) {}

void StockListState::makeList(EntityListStateOptions options, std::function<void(QueryMap&)> moreQuery)
{
    options.paginated = true;
    options.pageSize = 25;
    // Evaluated per load, not once here, so a warehouse chosen after makeList still reaches the
    // query.
    options.extraQuery = [this, moreQuery = std::move(moreQuery)]() -> std::optional<QueryMap> {
        QueryMap query;
        if (m_warehouseId)
            query.insert(L("warehouse_id"), QString::number(*m_warehouseId));
        if (moreQuery)
            moreQuery(query);
        return query;
    };
    m_list = new EntityListState(std::move(options), this);
}

void StockListState::setWarehouseId(std::optional<qint64> id)
{
    m_warehouseId = id;
    filterChanged();
}

void StockListState::filterChanged()
{
    Q_EMIT filtersChanged();
    spawn(m_list->refresh());
}

QCoro::Task<> StockListState::loadWarehouses()
{
    const LoadTicket ticket = m_guard.begin();
    auto call = warehouse::loadList(L("/warehouse/warehouses"));
    QList<QJsonObject> rows = co_await std::move(call);
    // Tested before any member is written: a lapsed ticket leaves rows and choices untouched.
    if (!ticket)
        co_return;
    m_warehouseRows = std::move(rows);
    m_warehouses = warehouse::choicesOf(m_warehouseRows, L("warehouse_name"));
    Q_EMIT filtersChanged();
}

}  // namespace orvo
