#pragma once

#include <QWidget>

namespace orvo {

// The page "warehouse-transfers": transfers between warehouses.
class WarehouseTransfersScreen : public QWidget {
    Q_OBJECT
public:
    explicit WarehouseTransfersScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
