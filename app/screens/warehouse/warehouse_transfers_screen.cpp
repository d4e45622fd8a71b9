#include "screens/warehouse/warehouse_transfers_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

WarehouseTransfersScreen::WarehouseTransfersScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("warehouseTransfersScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.warehouse.transfers"));
}

}  // namespace orvo
