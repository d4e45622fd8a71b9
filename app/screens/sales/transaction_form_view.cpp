/*
 * Builds the payment form and the refund dialog. In the form, data goes round in one direction: a
 * field's signal calls a setter of TransactionFormState, and render() copies the state back into
 * the fields. The refund dialog has no such state object: its sheet writes what is typed into a
 * shared RefundRequest and closes with yes or no. After that showRefundDialog() checks the amount,
 * calls the server and reports a failure over the calling view.
 */
#include "screens/sales/transaction_form_view.h"

#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/sales/sales_api.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/editors/line_item_fields.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/snack_bar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace orvo {

namespace {

// The refund dialog's content: the amount, the reason and the notes, "Cancel" and "Refund". What
// is typed goes into `request`, which outlives the dialog.
class RefundSheet : public QWidget {
public:
    RefundSheet(double paymentAmount, std::shared_ptr<RefundRequest> request)
    {
        setObjectName(QStringLiteral("refundSheet"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 16, 20, 20);
        column->setSpacing(14);
        auto* header = new DialogHeader(i18n::tr(QStringLiteral("rec.refund")), this);
        column->addWidget(header);
        const QString maximum = numberFieldText(paymentAmount);
        auto* amount = new FormTextField(i18n::tr(QStringLiteral("rec.amountMax")).replace(QStringLiteral("{max}"), maximum),
                                         FormTextField::Kind::number, QStringLiteral("refundAmount"), this);
        amount->setText(request->amount);
        auto* reason = new FormTextField(i18n::tr(QStringLiteral("rec.reason")), FormTextField::Kind::line,
                                         QStringLiteral("refundReason"), this);
        auto* notes = new FormTextField(i18n::tr(QStringLiteral("contacts.notes")), FormTextField::Kind::line,
                                        QStringLiteral("refundNotes"), this);
        for (FormTextField* field : {amount, reason, notes})
            column->addWidget(field);
        // Each lambda holds its own share of the request, which therefore lives as long as a field
        // can write to it. The text is stored as typed, unchecked.
        connect(amount, &FormTextField::edited, this, [request](const QString& text) { request->amount = text; });
        connect(reason, &FormTextField::edited, this, [request](const QString& text) { request->reason = text; });
        connect(notes, &FormTextField::edited, this, [request](const QString& text) { request->notes = text; });

        // The buttons keep to the right and wrap where the two labels do not fit side by side
        // (the Armenian ones at the narrowest window).
        auto* buttonBox = new QWidget(this);
        auto* buttons = new FlowLayout(buttonBox, 10, 8);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* cancel = new QPushButton(i18n::tr(QStringLiteral("common.cancel")), this);
        cancel->setObjectName(QStringLiteral("refundCancel"));
        cancel->setProperty("variant", QStringLiteral("text"));
        auto* refund = new QPushButton(i18n::tr(QStringLiteral("rec.refund")), this);
        refund->setObjectName(QStringLiteral("refundConfirm"));
        // An auto-default button in a QDialog can answer to Enter typed in a field; with this off,
        // Enter there does not start a refund.
        for (QPushButton* button : {cancel, refund}) {
            button->setAutoDefault(false);
            buttons->addWidget(button);
        }
        column->addWidget(buttonBox);
        connect(header, &DialogHeader::closeClicked, this, [this] { closeDialogWith(this, false); });
        connect(cancel, &QPushButton::clicked, this, [this] { closeDialogWith(this, false); });
        // True means only that "Refund" was pressed. The sheet closes even with an unusable
        // amount, and showRefundDialog() does the check.
        connect(refund, &QPushButton::clicked, this, [this] { closeDialogWith(this, true); });
        // Focus given to the sheet lands in the amount editor.
        setFocusProxy(amount->editor());
    }
};

}  // namespace

TransactionFormScreen::TransactionFormScreen(std::optional<QJsonObject> transaction, QWidget* parent)
    : RecordFormView(parent), m_state(new TransactionFormState(std::move(transaction), this))
{
    setObjectName(QStringLiteral("transactionForm"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(customerTile(body));

    auto* box = new QFrame(body);
    box->setObjectName(QStringLiteral("lastPaymentBox"));
    box->setProperty("surface", QStringLiteral("accentTint"));
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(12, 10, 12, 10);
    boxRow->setSpacing(10);
    auto* icon = new QLabel(box);
    icons::bindLabel(icon, QStringLiteral("history"), Token::accent, 20);
    boxRow->addWidget(icon, 0, Qt::AlignTop);
    m_lastPayment = ui::plainLabel(QString(), box);
    m_lastPayment->setObjectName(QStringLiteral("lastPayment"));
    m_lastPayment->setWordWrap(true);
    // The label gets room for two wrapped lines plus 2 pixels: a line spacing of 18 gives a limit
    // of 38. The measure comes from the font the label has at this moment.
    const QFontMetrics metrics(m_lastPayment->font());
    m_lastPayment->setMaximumHeight(metrics.lineSpacing() * 2 + 2);
    boxRow->addWidget(m_lastPayment, 1);
    // render() shows or hides the whole frame, so the icon and the tinted background go with the
    // text.
    m_lastPaymentBox = box;
    column->addWidget(box);

    m_order = new ChoiceField(i18n::tr(QStringLiteral("rec.order")), QStringLiteral("order"), body);
    column->addWidget(m_order);
    m_type = new ChoiceField(i18n::tr(QStringLiteral("rec.txnType")), QStringLiteral("transactionType"), body);
    m_method = new ChoiceField(i18n::tr(QStringLiteral("rec.payMethod")), QStringLiteral("paymentMethod"), body);
    // The program's own words: picked, an entry wraps rather than being cut.
    m_type->setElides(false);
    m_method->setElides(false);
    column->addLayout(formRow(m_type, m_method));
    m_amount = new FormTextField(i18n::tr(QStringLiteral("rec.amount")) + QStringLiteral(" *"), FormTextField::Kind::number,
                                 QStringLiteral("amount"), body);
    m_currency = new ChoiceField(i18n::tr(QStringLiteral("rec.currency")), QStringLiteral("currency"), body);
    column->addLayout(formRow(m_amount, m_currency, 2, 1));
    m_date = new DateField(i18n::tr(QStringLiteral("rec.date")), QStringLiteral("date"), body);
    column->addWidget(m_date);
    m_reference = new FormTextField(i18n::tr(QStringLiteral("rec.reference")), FormTextField::Kind::line, QStringLiteral("reference"), body);
    column->addWidget(m_reference);
    m_notes = new FormTextField(i18n::tr(QStringLiteral("contacts.notes")), FormTextField::Kind::multiLine, QStringLiteral("notes"), body, 3);
    column->addWidget(m_notes);
    // A short form stays at the top of a tall dialog.
    column->addStretch(1);

    // The state is the receiver of these connections, so they end by themselves when it is
    // deleted.
    TransactionFormState* state = m_state;
    connect(m_order, &ChoiceField::chosen, state, &TransactionFormState::chooseOrder);
    connect(m_type, &ChoiceField::chosen, state, &TransactionFormState::chooseType);
    connect(m_method, &ChoiceField::chosen, state, &TransactionFormState::chooseMethod);
    connect(m_currency, &ChoiceField::chosen, state, &TransactionFormState::chooseCurrency);
    connect(m_amount, &FormTextField::edited, state, &TransactionFormState::setAmountText);
    connect(m_date, &DateField::picked, state, &TransactionFormState::setDate);
    // A function rather than ready options: today's date is read when it is called, so a form left
    // open past midnight can offer the new day.
    m_date->setPickerOptions([] { return TransactionFormState::datePickerOptions(QDate::currentDate()); });
    connect(m_reference, &FormTextField::edited, state, &TransactionFormState::setReference);
    connect(m_notes, &FormTextField::edited, state, &TransactionFormState::setNotes);

    // This stays last: render() uses the field pointers set above, so all of them must exist
    // before the base class takes over.
    finish(m_state, body);
}

void TransactionFormScreen::render()
{
    renderShared();
    const TransactionFormState& s = *m_state;
    m_lastPaymentBox->setVisible(s.lastPayment().has_value());
    m_lastPayment->setText(s.lastPaymentText());
    // An empty list hides the selector, whether no customer is chosen, the orders are still
    // loading or there are none. A stored link is untouched by this, and body() still sends it.
    m_order->setVisible(!s.orders().isEmpty());
    // idText() gives the chosen id as text, the form in which orderChoices() holds its values.
    m_order->setChoices(s.orderChoices(), idText(s.orderId()));
    m_type->setChoices(s.typeChoices(), s.transactionType());
    m_method->setChoices(s.methodChoices(), s.paymentMethod());
    m_amount->setText(s.amountText());
    m_currency->setChoices(s.currencyChoices(), s.currency());
    m_date->setText(s.date());
    m_reference->setText(s.reference());
    m_notes->setText(s.notes());
}

QCoro::Task<bool> openTransactionForm(QWidget* context, std::optional<QJsonObject> transaction)
{
    // The transaction is captured by value, so the factory does not depend on the caller's object;
    // each call copies it into a new form.
    ScreenFactory factory = [transaction](QWidget* host) -> QWidget* { return new TransactionFormScreen(transaction, host); };
    FormRouteOptions options;
    auto shown = openFormRoute<bool>(context, std::move(factory), options);
    const std::optional<bool> saved = co_await std::move(shown);
    // A dialog closed without an answer gives no value and counts as not saved.
    co_return saved.value_or(false);
}

QCoro::Task<bool> showRefundDialog(QWidget* view, QJsonObject payment)
{
    // The view may be deleted while the dialog is open or the server call runs. The QPointer then
    // turns null, and each snack bar below is shown only after testing it.
    QPointer<QWidget> caller(view);
    // Read once, before the dialog opens, so the label, the prefilled text and the later check all
    // start from the same maximum.
    const double paymentAmount = asDouble(payment.value(QStringLiteral("amount")));
    const qint64 paymentId = asInt(payment.value(QStringLiteral("id")), 0);
    auto request = std::make_shared<RefundRequest>();
    // The sheet opens with the full amount, so a full refund needs no typing.
    request->amount = numberFieldText(paymentAmount);
    // The builder shares the request with this coroutine, which still reads it after the dialog
    // has closed.
    ModalBuilder builder = [paymentAmount, request](ModalLayer&) -> QWidget* {
        return new RefundSheet(paymentAmount, request);
    };
    ModalOptions options;
    options.maxWidth = 420;
    options.showCloseButton = false;  // the sheet's header has its close button
    // Both handlers below fill this text, so the failure is shown in one place after them.
    QString failure;
    try {
        auto shown = showAppModal<bool>(view, std::move(builder), options);
        const std::optional<bool> answer = co_await std::move(shown);
        if (!answer.value_or(false))
            co_return false;
        // The dialog is already closed here, so an amount out of range ends the attempt: nothing
        // is sent, and another try means opening the dialog again.
        const std::optional<double> amount = request->validAmount(paymentAmount);
        if (!amount) {
            if (caller)
                showSnackBar(caller, i18n::tr(QStringLiteral("rec.invalidAmount")));
            co_return false;
        }
        QJsonObject body = request->body(*amount);
        QCoro::Task<QJsonObject> call = refundPayment(paymentId, std::move(body));
        co_await std::move(call);
        // Reached only when the awaited call did not throw.
        co_return true;
    } catch (const ApiException& e) {
        // An API error brings its own text; anything else that is thrown gets the general message
        // below.
        failure = e.error();
    } catch (...) {
        failure = i18n::tr(QStringLiteral("common.error"));
    }
    // Each path through the try block returns, so only a caught exception leads here.
    if (caller)
        showSnackBar(caller, failure);
    co_return false;
}

}  // namespace orvo
