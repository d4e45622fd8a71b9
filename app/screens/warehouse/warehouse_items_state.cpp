/*
 * Holds the low-stock filter of the item list, derives the colour and texts of single items, and
 * gathers the choices for a manual movement. The filter reaches the server through a callback that
 * adds to the list's query, while the item functions are static and work from the JSON row alone.
 * isLow decides the colour, so the rule for low stock sits in one place.
 */
#include "screens/warehouse/warehouse_items_state.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/warehouse/warehouse_api.h"
#include "state/app_state.h"

#include <QPointer>

#define L QStringLiteral

namespace orvo {

WarehouseItemsState::WarehouseItemsState(QObject* parent) : StockListState(parent)
{
    EntityListStateOptions q;
    q.endpoint = L("/warehouse/items");
    q.searchable = true;
    // Reads the flag when a query is put together, not when the list is made. With the filter off
    // the key is left out altogether.
    makeList(std::move(q), [this](QueryMap& query) {
        if (m_lowStockOnly)
            query.insert(L("low_stock"), L("1"));
    });
}

void WarehouseItemsState::setLowStockOnly(bool on)
{
    // The flag must change before filterChanged(), because the query callback reads it.
    m_lowStockOnly = on;
    filterChanged();
}

QString WarehouseItemsState::manageRight() { return L("warehouse_items.manage"); }

QString WarehouseItemsState::adjustRight() { return L("warehouse_movements.create"); }

bool WarehouseItemsState::canManage() { return AppState::instance().can(manageRight()); }

bool WarehouseItemsState::canAdjust() { return AppState::instance().can(adjustRight()); }

bool WarehouseItemsState::isLow(const QJsonObject& item)
{
    // With a reorder level of 5, an available quantity of 5 is low. At 6 the level no longer
    // decides, but the item's status can still make it low.
    const std::optional<double> level = warehouse::quantityOrNull(item.value(L("reorder_level")));
    if (level && warehouse::quantityOf(item.value(L("available_quantity"))) <= *level)
        return true;
    return asString(item.value(L("stock_status"))) == QLatin1String("low_stock");
}

QColor WarehouseItemsState::quantityColour(const QJsonObject& item)
{
    return QColor(isLow(item) ? L("#F59E0B") : L("#22C55E"));
}

QString WarehouseItemsState::subtitle(const QJsonObject& item)
{
    // Either text may be empty; empty parts are dropped before joining so that no stray separator
    // appears. Without a SKU, warehouse "Main" and bin "A1" give "Main", the separator, then the
    // bin label and "A1".
    QStringList parts{asString(item.value(L("product_sku"))), asString(item.value(L("warehouse_name")))};
    const double reserved = warehouse::quantityOf(item.value(L("reserved_quantity")));
    if (reserved > 0)
        parts << i18n::tr(L("wh.reserved")) + L(" ") + warehouse::quantityNumber(reserved);
    const QString bin = asString(item.value(L("bin_location")));
    if (!bin.isEmpty())
        parts << i18n::tr(L("wh.binLocation")) + L(" ") + bin;
    parts.removeAll(QString());
    return parts.join(L(" · "));
}

QString WarehouseItemsState::quantityText(const QJsonObject& item)
{
    return warehouse::piecesText(warehouse::stockNumber(item.value(L("quantity"))));
}

QString WarehouseItemsState::availableText(const QJsonObject& item)
{
    return i18n::tr(L("wh.available")) + L(" ") + warehouse::stockNumber(item.value(L("available_quantity")));
}

QString WarehouseItemsState::reorderLevelText(const QJsonObject& item)
{
    const std::optional<double> level = warehouse::quantityOrNull(item.value(L("reorder_level")));
    // Tests for the presence of a level, not its size, so a level of 0 is shown as a number.
    return level ? warehouse::quantityNumber(*level) : L("—");
}

QCoro::Task<std::optional<AdjustmentChoices>> WarehouseItemsState::adjustmentChoices()
{
    QPointer<WarehouseItemsState> self(this);
    AdjustmentChoices choices;
    // Rows already held are used as they are; a request goes out only when there are none, and its
    // result stays in this coroutine without being stored in the state.
    choices.warehouses = warehouseRows();
    if (choices.warehouses.isEmpty()) {
        auto call = warehouse::loadList(L("/warehouse/warehouses"));
        choices.warehouses = co_await std::move(call);
        if (!self)
            co_return std::nullopt;
    }
    auto products = warehouse::loadProductChoices();
    choices.products = co_await std::move(products);
    // Checked after the last wait, so a caller that receives choices can count on both lists
    // having an entry.
    if (!self || choices.warehouses.isEmpty() || choices.products.isEmpty())
        co_return std::nullopt;
    co_return choices;
}

}  // namespace orvo
