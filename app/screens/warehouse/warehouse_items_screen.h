#pragma once

#include <QWidget>

namespace orvo {

// The page "warehouse-items": stock items.
class WarehouseItemsScreen : public QWidget {
    Q_OBJECT
public:
    explicit WarehouseItemsScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
