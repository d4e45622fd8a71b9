#include "screens/warehouse/warehouses_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

WarehousesScreen::WarehousesScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("warehousesScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.warehouse.list"));
}

}  // namespace orvo
