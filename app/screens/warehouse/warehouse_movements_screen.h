#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;
class QToolButton;

namespace orvo {

class EntityListView;
class WarehouseMovementsState;

// The page "warehouse-movements": the read-only journal of stock movements, filtered by
// warehouse, movement type and a range of days.
class WarehouseMovementsScreen : public QWidget {
    Q_OBJECT
public:
    explicit WarehouseMovementsScreen(QWidget* parent = nullptr);

    WarehouseMovementsState* state() const { return m_state; }
    // Opens the date picker for the first (`first`) or the last day.
    void pickDay(bool first);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void renderFilters();
    // Every text of the page's own again in the current language.
    void relabel();

    WarehouseMovementsState* m_state;
    EntityListView* m_list = nullptr;
    QComboBox* m_warehouse = nullptr;
    QComboBox* m_type = nullptr;
    QWidget* m_warehouseField = nullptr;
    QWidget* m_typeField = nullptr;
    QPushButton* m_from = nullptr;
    QPushButton* m_to = nullptr;
    QToolButton* m_clearFrom = nullptr;
    QToolButton* m_clearTo = nullptr;
    bool m_started = false;
};

}  // namespace orvo
