#pragma once

#include "utils/flow_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

class QComboBox;
class QPushButton;

namespace orvo {

class EntityListView;
class WarehouseTransfersState;

// The page "warehouse-transfers": the transfers between warehouses, filtered by status and
// warehouse; the detail of one with its ship or receive step, and the form of a new transfer.
class WarehouseTransfersScreen : public QWidget {
    Q_OBJECT
public:
    explicit WarehouseTransfersScreen(QWidget* parent = nullptr);

    WarehouseTransfersState* state() const { return m_state; }
    // The flows of a row tap and of "New transfer" (tests drive them directly).
    [[nodiscard]] QCoro::Task<> open(QJsonObject transfer);
    [[nodiscard]] QCoro::Task<> create();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void renderFilters();
    // Every text of the page's own again in the current language.
    void relabel();

    WarehouseTransfersState* m_state;
    FlowGuard m_flows;  // the header action, from its first press until its form closes
    EntityListView* m_list = nullptr;
    QComboBox* m_warehouse = nullptr;
    QWidget* m_warehouseField = nullptr;
    QPushButton* m_add = nullptr;
    bool m_started = false;
};

}  // namespace orvo
