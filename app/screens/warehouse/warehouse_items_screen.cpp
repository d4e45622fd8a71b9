#include "screens/warehouse/warehouse_items_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

WarehouseItemsScreen::WarehouseItemsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("warehouseItemsScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.warehouse.items"));
}

}  // namespace orvo
