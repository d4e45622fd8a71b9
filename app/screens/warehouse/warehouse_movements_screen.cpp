#include "screens/warehouse/warehouse_movements_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

WarehouseMovementsScreen::WarehouseMovementsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("warehouseMovementsScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.warehouse.movements"));
}

}  // namespace orvo
