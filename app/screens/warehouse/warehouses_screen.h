#pragma once

#include "utils/flow_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace orvo {

class EntityListView;
struct EntityListViewOptions;
class WarehousesState;

// The page "warehouse-list": the warehouses with the stock counters above them, and the
// create, edit, seed and delete flows.
class WarehousesScreen : public QWidget {
    Q_OBJECT
public:
    explicit WarehousesScreen(QWidget* parent = nullptr);

    WarehousesState* state() const { return m_state; }
    // The flows of the row menu and the Add button (tests drive them directly).
    [[nodiscard]] QCoro::Task<> form(std::optional<QJsonObject> warehouse);
    [[nodiscard]] QCoro::Task<> seed(QJsonObject warehouse);
    [[nodiscard]] QCoro::Task<> remove(QJsonObject warehouse);

protected:
    void showEvent(QShowEvent* event) override;

private:
    EntityListViewOptions columnsAndRows();
    void relabel();
    void renderCards();
    void openMenu(const QJsonObject& row, QPoint at);

    WarehousesState* m_state;
    FlowGuard m_flows;  // a warehouse's form, from the press until it closes
    EntityListView* m_list = nullptr;
    QWidget* m_header = nullptr;
    QPushButton* m_add = nullptr;
    QVBoxLayout* m_headerColumn = nullptr;
    bool m_started = false;
};

}  // namespace orvo
