#pragma once

#include "utils/flow_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

#include <functional>

class QComboBox;
class QPushButton;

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
    // Every text of the page's own again in the current language.
    void relabel();

    WarehouseItemsState* m_state;
    FlowGuard m_flows;  // the header action, from its first press until its form closes
    EntityListView* m_list = nullptr;
    QComboBox* m_warehouse = nullptr;
    Chip* m_lowStock = nullptr;
    QWidget* m_warehouseField = nullptr;
    QPushButton* m_adjust = nullptr;
    std::function<void(const QJsonObject&)> m_edit;
    bool m_started = false;
};

}  // namespace orvo
