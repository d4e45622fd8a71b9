#pragma once

#include <QWidget>

namespace orvo {

// The page "warehouse-movements": stock movements.
class WarehouseMovementsScreen : public QWidget {
    Q_OBJECT
public:
    explicit WarehouseMovementsScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
