/*
 * Builds the order form's widgets and keeps them in step with an OrderFormState. Data goes round
 * one way: a widget's signal calls a setter on the state, the state emits changed(), and render()
 * writes the fields back from the state. The widgets hold no values of their own that matter for
 * saving. Since render() uses the widget members without checking them, the constructor creates
 * them all before it hands over to finish().
 */
#include "screens/sales/order_form_view.h"

#include "i18n/i18n.h"
#include "utils/record_format.h"
#include "widgets/editors/order_items_editor.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/segmented_switch.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orvo {

namespace {

// The position carries the meaning: segment 1 of the payment switch stands for "partial". The
// order here has to match the captions given to the switch, and the strings have to match the
// modes the state accepts.
const QStringList kPaymentModes{QStringLiteral("paid"), QStringLiteral("partial"), QStringLiteral("later")};

}  // namespace

// The state is made as a child of the screen and so is deleted with it. It takes the order by
// move, leaving nothing to read from the parameter in the constructor's body.
OrderFormScreen::OrderFormScreen(std::optional<OrderRecord> order, QWidget* parent)
    : RecordFormView(parent), m_state(new OrderFormState(std::move(order), this))
{
    setObjectName(QStringLiteral("orderForm"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    column->addWidget(customerTile(body));
    m_request = new ChoiceField(i18n::tr(QStringLiteral("rec.linkRequest")), QStringLiteral("linkRequest"), body);
    m_request->setElides(false);
    column->addWidget(m_request);
    m_type = new ChoiceField(i18n::tr(QStringLiteral("rec.orderType")), QStringLiteral("orderType"), body);
    m_type->setElides(false);
    column->addLayout(formRow(m_type, statusField(body)));
    column->addWidget(assigneeField(body));

    // The editor works directly on the state's list, so its changed signal has to reach
    // itemsChanged() for the total to follow. The currency can be passed once because the state
    // never changes it after construction.
    m_items = new OrderItemsEditor(m_state->items(), m_state->currency(), body);
    column->addWidget(m_items);
    m_discount = new FormTextField(i18n::tr(QStringLiteral("rec.discount")), FormTextField::Kind::number, QStringLiteral("discount"), body);
    m_shipping = new FormTextField(i18n::tr(QStringLiteral("rec.shipping")), FormTextField::Kind::number, QStringLiteral("shipping"), body);
    column->addLayout(formRow(m_discount, m_shipping));

    auto* totalBox = new QFrame(body);
    totalBox->setProperty("surface", QStringLiteral("field"));
    auto* totalRow = new QHBoxLayout(totalBox);
    totalRow->setContentsMargins(14, 12, 14, 12);
    auto* totalCaption = ui::plainLabel(i18n::tr(QStringLiteral("rec.total")), totalBox);
    totalCaption->setFont(ui::sizedFont(totalCaption->font(), 15, QFont::DemiBold));
    totalRow->addWidget(totalCaption);
    totalRow->addStretch(1);
    // Left empty here; render() writes the amount with its currency.
    m_total = ui::plainLabel(QString(), totalBox);
    m_total->setObjectName(QStringLiteral("total"));
    m_total->setFont(ui::sizedFont(m_total->font(), 17, QFont::Bold));
    totalRow->addWidget(m_total);
    column->addWidget(totalBox);

    auto* paymentCaption = ui::plainLabel(i18n::tr(QStringLiteral("rec.payment")), body);
    paymentCaption->setFont(ui::sizedFont(paymentCaption->font(), 14, QFont::DemiBold));
    column->addWidget(paymentCaption);
    m_payment = new SegmentedSwitch({i18n::tr(QStringLiteral("rec.payPaid")), i18n::tr(QStringLiteral("rec.payPartial")),
                                     i18n::tr(QStringLiteral("rec.payLater"))},
                                    body);
    m_payment->setObjectName(QStringLiteral("paymentMode"));
    column->addWidget(m_payment, 0, Qt::AlignLeft);
    m_amountPaid = new FormTextField(i18n::tr(QStringLiteral("rec.amountPaid")), FormTextField::Kind::number, QStringLiteral("amountPaid"), body);
    column->addWidget(m_amountPaid);
    m_dueDate = new DateField(i18n::tr(QStringLiteral("rec.dueDate")), QStringLiteral("dueDate"), body);
    column->addWidget(m_dueDate);

    m_requiresDelivery = new QCheckBox(i18n::tr(QStringLiteral("rec.requiresDelivery")), body);
    m_requiresDelivery->setObjectName(QStringLiteral("requiresDelivery"));
    column->addWidget(m_requiresDelivery);
    // The dates and address share one parent widget, so render() shows or hides them with a single
    // call.
    m_deliveryBlock = new QWidget(body);
    m_deliveryBlock->setObjectName(QStringLiteral("deliveryBlock"));
    auto* delivery = new QVBoxLayout(m_deliveryBlock);
    delivery->setContentsMargins(0, 0, 0, 0);
    delivery->setSpacing(14);
    m_requestedDate = new DateField(i18n::tr(QStringLiteral("rec.requestedDate")), QStringLiteral("requestedDate"), m_deliveryBlock);
    m_promisedDate = new DateField(i18n::tr(QStringLiteral("rec.promisedDate")), QStringLiteral("promisedDate"), m_deliveryBlock);
    delivery->addLayout(formRow(m_requestedDate, m_promisedDate));
    // Caption i names key i of deliveryKeys(). A key added there needs a caption at the same
    // position, or captions.at() runs past the end of this list.
    const QStringList captions{i18n::tr(QStringLiteral("contacts.addressLine1")), i18n::tr(QStringLiteral("contacts.addressLine2")),
                               i18n::tr(QStringLiteral("contacts.city")),         i18n::tr(QStringLiteral("contacts.stateProvince")),
                               i18n::tr(QStringLiteral("contacts.postalCode")),   i18n::tr(QStringLiteral("deliv.country")),
                               i18n::tr(QStringLiteral("deliv.instructions"))};
    const QStringList& keys = OrderFormState::deliveryKeys();
    for (int i = 0; i < keys.size(); ++i) {
        // The last key holds the instructions and gets a multi-line field; the others take one
        // line.
        const bool instructions = i == keys.size() - 1;
        // The body key is passed as the field's name, and both the connections below and render()
        // read it back with objectName() to tell which part of the address the field holds.
        m_deliveryFields.append(new FormTextField(captions.at(i), instructions ? FormTextField::Kind::multiLine : FormTextField::Kind::line,
                                                  keys.at(i), m_deliveryBlock, 2));
    }
    // Placed by position in deliveryKeys(): 2 and 3 are city and state, 4 and 5 postal code and
    // country. Reordering the keys would move the fields as well.
    delivery->addWidget(m_deliveryFields.at(0));
    delivery->addWidget(m_deliveryFields.at(1));
    delivery->addLayout(formRow(m_deliveryFields.at(2), m_deliveryFields.at(3)));
    delivery->addLayout(formRow(m_deliveryFields.at(4), m_deliveryFields.at(5)));
    delivery->addWidget(m_deliveryFields.at(6));
    column->addWidget(m_deliveryBlock);

    m_notes = new FormTextField(i18n::tr(QStringLiteral("rec.internalNotes")), FormTextField::Kind::multiLine, QStringLiteral("notes"), body, 3);
    column->addWidget(m_notes);
    m_customerNotes = new FormTextField(i18n::tr(QStringLiteral("rec.customerNotes")), FormTextField::Kind::multiLine,
                                        QStringLiteral("customerNotes"), body, 2);
    column->addWidget(m_customerNotes);

    // What the user does goes into the state; the state's change redraws the form.
    OrderFormState* state = m_state;
    connect(m_request, &ChoiceField::chosen, state, &OrderFormState::chooseRequest);
    connect(m_type, &ChoiceField::chosen, state, &OrderFormState::chooseOrderType);
    connect(m_items, &OrderItemsEditor::changed, state, &OrderFormState::itemsChanged);
    connect(m_discount, &FormTextField::edited, state, &OrderFormState::setDiscountText);
    connect(m_shipping, &FormTextField::edited, state, &OrderFormState::setShippingText);
    // Uses value() rather than at(), so an index outside the list, such as -1, becomes an empty
    // string that setPaymentMode() ignores.
    connect(m_payment, &SegmentedSwitch::currentChanged, state,
            [state](int index) { state->setPaymentMode(kPaymentModes.value(index)); });
    connect(m_amountPaid, &FormTextField::edited, state, &OrderFormState::setAmountPaidText);
    connect(m_dueDate, &DateField::picked, state, &OrderFormState::setDueDate);
    connect(m_requiresDelivery, &QCheckBox::toggled, state, &OrderFormState::setRequiresDelivery);
    connect(m_requestedDate, &DateField::picked, state, &OrderFormState::setRequestedDate);
    connect(m_promisedDate, &DateField::picked, state, &OrderFormState::setPromisedDate);
    for (FormTextField* field : std::as_const(m_deliveryFields)) {
        // Captured by value, because the lambda runs long after this loop variable is gone.
        const QString key = field->objectName();
        connect(field, &FormTextField::edited, state, [state, key](const QString& text) { state->setDeliveryField(key, text); });
    }
    connect(m_notes, &FormTextField::edited, state, &OrderFormState::setNotes);
    connect(m_customerNotes, &FormTextField::edited, state, &OrderFormState::setCustomerNotes);
    // Handed over as a function, so the current time is read when the options are asked for and
    // not fixed at this point.
    const auto dateOptions = [] { return OrderFormState::datePickerOptions(QDateTime::currentDateTime()); };
    for (DateField* field : {m_dueDate, m_requestedDate, m_promisedDate})
        field->setPickerOptions(dateOptions);

    // Comes last, when the widgets exist and their signals are connected.
    finish(m_state, body);
}

void OrderFormScreen::render()
{
    // The customer, status and assignee widgets come from the base class helpers, and the rest of
    // this method does not touch them.
    renderShared();
    const OrderFormState& s = *m_state;
    // The choices are set again on each redraw because the requests may have arrived since the
    // last one.
    m_request->setChoices(s.requestChoices(), idText(s.linkedRequestId()));
    m_type->setChoices(s.orderTypeChoices(), s.orderType());
    m_discount->setText(s.discountText());
    m_shipping->setText(s.shippingText());
    m_total->setText(money(s.total(), s.currency()));
    {
        // Keeps the switch from reporting an index that came from the state as if the user had
        // picked it.
        const QSignalBlocker blocker(m_payment);
        m_payment->setCurrentIndex(int(kPaymentModes.indexOf(s.paymentMode())));
    }
    m_amountPaid->setText(s.amountPaidText());
    // "partial" shows the amount, "later" the due date and "paid" neither, in line with what the
    // state puts into the body for each mode.
    m_amountPaid->setVisible(s.paymentMode() == QLatin1String("partial"));
    m_dueDate->setText(s.dueDate());
    m_dueDate->setVisible(s.paymentMode() == QLatin1String("later"));
    {
        // Without the blocker, a changed tick would emit toggled, and setRequiresDelivery() emits
        // changed() without comparing, which would start another redraw inside this one.
        const QSignalBlocker blocker(m_requiresDelivery);
        m_requiresDelivery->setChecked(s.requiresDelivery());
    }
    // Hiding the block clears nothing: the typed address stays in the state and reappears when the
    // box is ticked again.
    m_deliveryBlock->setVisible(s.requiresDelivery());
    m_requestedDate->setText(s.requestedDate());
    m_promisedDate->setText(s.promisedDate());
    for (FormTextField* field : std::as_const(m_deliveryFields))
        field->setText(s.deliveryField(field->objectName()));
    m_notes->setText(s.notes());
    m_customerNotes->setText(s.customerNotes());
}

QCoro::Task<bool> openOrderForm(QWidget* context, std::optional<OrderRecord> order)
{
    // The lambda keeps its own copy of the order and copies it again for the screen, so it does
    // not depend on this coroutine's parameter. The host becomes the screen's parent and thereby
    // its owner.
    ScreenFactory factory = [order](QWidget* host) -> QWidget* { return new OrderFormScreen(order, host); };
    auto shown = openRecordForm(context, std::move(factory));
    co_return co_await std::move(shown);
}

}  // namespace orvo
