#pragma once

#include <QWidget>

namespace orvo {

// The page "warehouse-list": the warehouses.
class WarehousesScreen : public QWidget {
    Q_OBJECT
public:
    explicit WarehousesScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
