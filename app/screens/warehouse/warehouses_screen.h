#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace orvo {

class EntityListView;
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
    void renderCards();
    void openMenu(const QJsonObject& row, QPoint at);

    WarehousesState* m_state;
    EntityListView* m_list = nullptr;
    QWidget* m_header = nullptr;
    QVBoxLayout* m_headerColumn = nullptr;
    bool m_started = false;
};

}  // namespace orvo
