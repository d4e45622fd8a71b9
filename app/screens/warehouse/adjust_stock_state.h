#pragma once
// The manual stock movement without widgets: the warehouse and product chosen, the movement
// type, the typed quantity, cost price and notes, the body of the POST and the save from inside
// the dialog. A quantity that is empty or no number, and a cost price that is typed but no
// number, are refused at their fields.
#include "screens/warehouse/warehouse_api.h"
#include "screens/warehouse/warehouse_items_state.h"
#include "widgets/views/saving_form_state.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

class AdjustStockState : public SavingFormState {
    Q_OBJECT
public:
    // `choices` holds at least one warehouse and one product; the first of each is chosen. A
    // save refuses the invalid fields, else POSTs "/warehouse/movements".
    explicit AdjustStockState(const AdjustmentChoices& choices, QObject* parent = nullptr);

    // The five types a user may record, in the order offered; each is shown as the key itself.
    static QStringList manualTypes();

    const QList<WarehouseChoice>& warehouseChoices() const { return m_warehouses; }
    const QList<WarehouseChoice>& productChoices() const { return m_products; }
    int warehouseIndex = 0;
    int productIndex = 0;
    QString type = QStringLiteral("receive");
    QString quantity = QStringLiteral("1");
    QString costPrice;
    QString notes;

    // "quantity" when it is empty or no number; "cost_price" when it is typed and no number.
    QStringList invalidFields() const;
    // The body of the POST; nothing while a field is invalid. "cost_price" and "notes" go only
    // when typed.
    std::optional<QJsonObject> body() const;

private:
    QList<WarehouseChoice> m_warehouses;
    QList<WarehouseChoice> m_products;
};

}  // namespace orvo
