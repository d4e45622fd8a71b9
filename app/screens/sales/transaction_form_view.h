#pragma once

// The payment transaction form (a title bar with the save action over a scrolling column of
// fields, drawn in a DialogShell; it closes its dialog with true once saved), and the refund
// dialog of one payment.

#include "screens/sales/record_form_view.h"
#include "screens/sales/transaction_form_state.h"

#include <QCoroTask>
#include <QJsonObject>

#include <optional>

class QLabel;

namespace orvo {

class TransactionFormScreen : public RecordFormView {
    Q_OBJECT
public:
    // Without a transaction: a new one. Starts the form's loads at once.
    explicit TransactionFormScreen(std::optional<QJsonObject> transaction = std::nullopt, QWidget* parent = nullptr);

    TransactionFormState* state() const { return m_state; }

protected:
    void render() override;

private:
    TransactionFormState* m_state;
    QWidget* m_lastPaymentBox;
    QLabel* m_lastPayment;
    ChoiceField* m_order;
    ChoiceField* m_type;
    ChoiceField* m_method;
    FormTextField* m_amount;
    ChoiceField* m_currency;
    DateField* m_date;
    FormTextField* m_reference;
    FormTextField* m_notes;
};

// Opens the transaction form (a new one without `transaction`) in its dialog, 640 wide; true once
// it saved.
[[nodiscard]] QCoro::Task<bool> openTransactionForm(QWidget* context, std::optional<QJsonObject> transaction);

// The refund dialog of `payment` (a transactions list row) over `view`: true only when the server
// accepted the refund. An invalid amount or a refusal is told in a snack bar of `view` (while it
// is open) after the dialog closed, and gives false; so does every other way of closing it.
[[nodiscard]] QCoro::Task<bool> showRefundDialog(QWidget* view, QJsonObject payment);

}  // namespace orvo
