#pragma once

// The order form: a title bar with the save action over a scrolling column of fields, drawn in a
// DialogShell. Opened by openOrderForm (or openFormRoute); it closes its dialog with true once
// saved.

#include "models/records.h"
#include "screens/sales/order_form_state.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;

namespace orvo {

class ChoiceField;
class CustomerTile;
class DateField;
class DialogShell;
class FormTextField;
class OrderItemsEditor;
class SaveButton;
class SegmentedSwitch;

class OrderFormScreen : public QWidget {
    Q_OBJECT
public:
    // Without an order: a new one. Starts the form's loads at once.
    explicit OrderFormScreen(std::optional<OrderRecord> order = std::nullopt, QWidget* parent = nullptr);

    OrderFormState* state() const { return m_state; }

Q_SIGNALS:
    // Saved (also when the form is not inside a dialog, which it then cannot close).
    void saved();

private:
    void render();

    OrderFormState* m_state;
    DialogShell* m_shell;
    SaveButton* m_save;
    CustomerTile* m_customer;
    ChoiceField* m_request;
    ChoiceField* m_type;
    ChoiceField* m_status;
    ChoiceField* m_assignee;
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

// Opens the order form (a new order without `order`) in a dialog 800 wide that a click outside
// does not close; true once it saved.
[[nodiscard]] QCoro::Task<bool> openOrderForm(QWidget* context, std::optional<OrderRecord> order);

}  // namespace orvo
