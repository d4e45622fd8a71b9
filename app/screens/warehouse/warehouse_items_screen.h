#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

class QComboBox;

namespace orvo {

class Chip;
class EntityListView;
class WarehouseItemsState;

// The page "warehouse-items": the stock items with their quantities and reorder data, filtered by
// warehouse and to low stock; the reorder editor and the manual stock movement.
class WarehouseItemsScreen : public QWidget {
    Q_OBJECT
public:
    explicit WarehouseItemsScreen(QWidget* parent = nullptr);

    WarehouseItemsState* state() const { return m_state; }
    // The flows of the edit buttons and of "Adjust stock" (tests drive them directly).
    [[nodiscard]] QCoro::Task<> editReorder(QJsonObject item);
    [[nodiscard]] QCoro::Task<> adjustStock();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void renderFilters();

    WarehouseItemsState* m_state;
    EntityListView* m_list = nullptr;
    QComboBox* m_warehouse = nullptr;
    Chip* m_lowStock = nullptr;
    bool m_started = false;
};

}  // namespace orvo
