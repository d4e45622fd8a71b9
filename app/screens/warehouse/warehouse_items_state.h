#pragma once
// The stock items without widgets: the paged, searchable list of "/warehouse/items" with the
// warehouse and low-stock filters, the low-stock rule and the texts of one item, the rights that
// show the edit and adjust buttons, and the choices of a manual movement.
#include "screens/warehouse/stock_list_state.h"

#include <QColor>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvo {

// What a manual movement chooses from: at least one warehouse and one product.
struct AdjustmentChoices {
    QList<QJsonObject> warehouses;
    QList<QJsonObject> products;
};

class WarehouseItemsState : public StockListState {
    Q_OBJECT
public:
    explicit WarehouseItemsState(QObject* parent = nullptr);

    bool lowStockOnly() const { return m_lowStockOnly; }
    // The low-stock chip; loads page 1.
    void setLowStockOnly(bool on);

    // The signed-in user's rights, read at every call: the edit buttons, the "Adjust stock" button.
    static QString manageRight();
    static QString adjustRight();
    static bool canManage();
    static bool canAdjust();

    // Quantities read as numbers, fractions included (stock moves by fractions too).
    // Low: the available quantity is at or below a reorder level that reads as a number, or else
    // a "stock_status" of exactly "low_stock".
    static bool isLow(const QJsonObject& item);
    // Amber for a low item, green otherwise.
    static QColor quantityColour(const QJsonObject& item);
    // SKU, warehouse, reserved quantity (above 0) and bin (when set), joined by " · ".
    static QString subtitle(const QJsonObject& item);
    // "2.5 ×": the quantity on hand; "Available 2": the available quantity.
    static QString quantityText(const QJsonObject& item);
    static QString availableText(const QJsonObject& item);
    // The reorder level, "—" when it does not read as a number.
    static QString reorderLevelText(const QJsonObject& item);

    // The choices of a manual movement: the warehouses held (loaded anew when none are), then
    // every product; nothing when either list is empty.
    [[nodiscard]] QCoro::Task<std::optional<AdjustmentChoices>> adjustmentChoices();

private:
    bool m_lowStockOnly = false;
};

}  // namespace orvo
