#pragma once
// What the stock lists (items, movement journal, transfers) share without widgets: their server
// list, the warehouse filter with its choices, and the reload from page 1 after a filter change.
#include "screens/warehouse/warehouse_api.h"
#include "utils/load_guard.h"
#include "widgets/list/entity_list_state.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

namespace orvo {

class StockListState : public QObject {
    Q_OBJECT
public:
    EntityListState* list() const { return m_list; }
    const QList<WarehouseChoice>& warehouses() const { return m_warehouses; }
    // The warehouse rows as loaded, for the dialogs that choose from them.
    const QList<QJsonObject>& warehouseRows() const { return m_warehouseRows; }
    std::optional<qint64> warehouseId() const { return m_warehouseId; }
    // Stores the warehouse filter (nothing: all) and loads page 1.
    void setWarehouseId(std::optional<qint64> id);

    // The warehouse filter's choices, once per opening; a failure leaves "All warehouses" alone.
    [[nodiscard]] QCoro::Task<> loadWarehouses();

Q_SIGNALS:
    // A filter or the warehouse choices changed: the filter row is drawn again.
    void filtersChanged();

protected:
    explicit StockListState(QObject* parent = nullptr);
    // Makes the list of `options` (25 a page); every load asks for "warehouse_id" when a
    // warehouse is chosen, then for what `moreQuery` adds.
    void makeList(EntityListStateOptions options, std::function<void(QueryMap&)> moreQuery = {});
    // After a filter of the screen's own changed: the filter row again, then page 1.
    void filterChanged();

private:
    EntityListState* m_list = nullptr;
    QList<QJsonObject> m_warehouseRows;
    QList<WarehouseChoice> m_warehouses;
    std::optional<qint64> m_warehouseId;
    LoadGuard m_guard{this};
};

}  // namespace orvo
