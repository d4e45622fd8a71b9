#pragma once

// The order form: a title bar with the save action over a scrolling column of fields, drawn in a
// DialogShell. Opened by openOrderForm (or openFormRoute); it closes its dialog with true once
// saved.

#include "models/sales.h"
#include "screens/sales/order_form_state.h"
#include "screens/sales/record_form_view.h"

#include <QCoroTask>

#include <optional>

class QCheckBox;
class QLabel;

namespace orvo {

class OrderItemsEditor;
class SegmentedSwitch;

class OrderFormScreen : public RecordFormView {
    Q_OBJECT
public:
    // Without an order: a new one. Starts the form's loads at once.
    explicit OrderFormScreen(std::optional<OrderRecord> order = std::nullopt, QWidget* parent = nullptr);

    OrderFormState* state() const { return m_state; }

protected:
    void render() override;

private:
    OrderFormState* m_state;
    ChoiceField* m_request;
    ChoiceField* m_type;
    OrderItemsEditor* m_items;
    FormTextField* m_discount;
    FormTextField* m_shipping;
    QLabel* m_total;
    SegmentedSwitch* m_payment;
    FormTextField* m_amountPaid;
    DateField* m_dueDate;
    QCheckBox* m_requiresDelivery;
    QWidget* m_deliveryBlock;
    DateField* m_requestedDate;
    DateField* m_promisedDate;
    QList<FormTextField*> m_deliveryFields;
    FormTextField* m_notes;
    FormTextField* m_customerNotes;
};

// Opens the order form (a new order without `order`) in its dialog; true once it saved.
[[nodiscard]] QCoro::Task<bool> openOrderForm(QWidget* context, std::optional<OrderRecord> order);

}  // namespace orvo
