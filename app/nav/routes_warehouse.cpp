/*
 * Registers the warehouse list, items, movements and transfers. They are separate screen classes
 * without extra arguments, and the route key is the identity, so opening the key already on show
 * keeps that screen and its state.
 */
#include "nav/page_table.h"
#include "nav/routes.h"
#include "screens/warehouse/warehouse_items_screen.h"
#include "screens/warehouse/warehouse_movements_screen.h"
#include "screens/warehouse/warehouse_transfers_screen.h"
#include "screens/warehouse/warehouses_screen.h"

namespace orvo::routes {

void registerWarehouse()
{
    registerPage(QStringLiteral("warehouse-list"), screenOf<WarehousesScreen>());
    registerPage(QStringLiteral("warehouse-items"), screenOf<WarehouseItemsScreen>());
    registerPage(QStringLiteral("warehouse-movements"), screenOf<WarehouseMovementsScreen>());
    registerPage(QStringLiteral("warehouse-transfers"), screenOf<WarehouseTransfersScreen>());
}

}  // namespace orvo::routes
