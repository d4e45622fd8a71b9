/*
 * Holds the values an order is edited with and turns them into the request body. The constructor
 * fills the fields from a stored order or leaves the defaults of a new one, the setters write what
 * the user enters and emit changed(), and the totals and the body are worked out from the current
 * fields whenever they are asked for. Amounts stay as typed text and are parsed with amountOf only
 * when a number is needed. The list of linkable requests arrives later from a coroutine, and
 * changed() then tells listeners to read the choices again.
 */
#include "screens/sales/order_form_state.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/sales/sales_api.h"
#include "screens/sales/sales_format.h"
#include "state/app_state.h"
#include "utils/record_format.h"
#include "utils/spawn.h"
#include "widgets/editors/line_item_fields.h"
#include "widgets/editors/order_items_editor.h"

#include <QJsonArray>

namespace orvo {

namespace {

// The mode decides what body() sends as "amount_paid" and whether the due date goes along. The
// view spells the same three strings in its kPaymentModes, so a change here has to be made there
// too.
const QString kPaid = QStringLiteral("paid");
const QString kPartial = QStringLiteral("partial");
const QString kLater = QStringLiteral("later");

// Gives a null value without an order, and an undefined one when the order's JSON lacks the key,
// so whatever reads the result has to accept both.
QJsonValue rawOf(const std::optional<OrderRecord>& order, const char* key)
{
    return order ? order->raw.value(QLatin1String(key)) : QJsonValue();
}

// A free function, because its result is an argument to the base class constructor, which runs
// before the form's own members exist. A new order starts on "pending"; a stored one also passes
// its raw status id and text.
RecordStatusChoice orderStatus(const std::optional<OrderRecord>& order)
{
    if (!order)
        return RecordStatusChoice(OrderFormState::builtInStatuses(), QStringLiteral("pending"));
    return RecordStatusChoice(OrderFormState::builtInStatuses(), order->status, storedIdText(rawOf(order, "status_id")),
                              asString(rawOf(order, "status")));
}

// Empty while no bootstrap is held; a new order's assignee is then initialised with no user.
std::optional<qint64> signedInUserId()
{
    const std::optional<Bootstrap>& bootstrap = AppState::instance().bootstrap();
    return bootstrap ? std::optional<qint64>(bootstrap->user.id) : std::nullopt;
}

}  // namespace

OrderFormState::OrderFormState(std::optional<OrderRecord> order, QObject* parent)
    : RecordFormState({QStringLiteral("orders"), QStringLiteral("order")}, order ? std::optional<qint64>(order->id) : std::nullopt,
                      orderStatus(order), parent),
      m_requestsGuard(this)
{
    // A new order sets only its assignee here. The member initialisers in the header supply the
    // rest, such as "product_sale", "later" and amounts of "0".
    if (!order) {
        initAssignee(signedInUserId());
        return;
    }
    m_orderNumber = order->orderNumber;
    initCustomer(order->contactId, order->contactName);
    initAssignee(asIntOrNull(rawOf(order, "assigned_to")));
    m_orderType = order->orderType;
    m_requiresDelivery = order->requiresDelivery;
    m_items = order->items;
    m_discount = numberFieldText(order->discountAmount);
    m_shipping = numberFieldText(order->shippingAmount);
    m_notes = order->notes.value_or(QString());
    m_customerNotes = asString(rawOf(order, "customer_notes"));
    // The mode is derived from the two amounts rather than read from the order: 40 paid of 100
    // opens the form on "partial".
    m_paymentMode = paymentModeFor(order->amountPaid, order->totalAmount);
    // In the other modes the field keeps its "0", since amountPaid() does not read it there.
    // Switching a fully paid order to "partial" therefore starts from 0.
    if (m_paymentMode == kPartial)
        m_amountPaid = numberFieldText(order->amountPaid);
    m_dueDate = storedDateText(rawOf(order, "payment_due_date"));
    m_requestedDate = storedDateText(rawOf(order, "requested_delivery_date"));
    m_promisedDate = storedDateText(rawOf(order, "promised_delivery_date"));
    for (const QString& key : deliveryKeys())
        m_delivery.insert(key, asString(order->raw.value(key)));
    m_currency = order->currency;
    m_linkedRequestId = asIntOrNull(rawOf(order, "source_request_id"));
}

const QStringList& OrderFormState::orderTypes()
{
    static const QStringList types{QStringLiteral("product_sale"), QStringLiteral("service"), QStringLiteral("subscription"),
                                   QStringLiteral("mixed")};
    return types;
}

const QStringList& OrderFormState::builtInStatuses()
{
    static const QStringList keys{QStringLiteral("pending"), QStringLiteral("processing"), QStringLiteral("completed"),
                                  QStringLiteral("canceled")};
    return keys;
}

const QStringList& OrderFormState::deliveryKeys()
{
    static const QStringList keys{QStringLiteral("delivery_address_line1"), QStringLiteral("delivery_address_line2"),
                                  QStringLiteral("delivery_city"),          QStringLiteral("delivery_state_province"),
                                  QStringLiteral("delivery_postal_code"),   QStringLiteral("delivery_country"),
                                  QStringLiteral("delivery_instructions")};
    return keys;
}

// The test for a total above 0 keeps an order without a price out of "paid": 0 of 0 falls through
// to "later". 120 of 100 is "paid", 30 of 100 "partial".
QString OrderFormState::paymentModeFor(double paid, double total)
{
    if (paid >= total && total > 0)
        return kPaid;
    if (paid > 0)
        return kPartial;
    return kLater;
}

// With a now of 10 March 2025, 15:00, the range runs from 9 March 2025 to 1 January 2028 and opens
// on 10 March.
DatePickerOptions OrderFormState::datePickerOptions(const QDateTime& now)
{
    DatePickerOptions options;
    options.firstDate = now.addSecs(-24 * 60 * 60).date();
    options.initialDate = now.date();
    options.lastDate = QDate(now.date().year() + 3, 1, 1);
    return options;
}

QString OrderFormState::title() const
{
    if (isEdit())
        return i18n::tr(QStringLiteral("common.edit")) + QStringLiteral(" · ") + m_orderNumber;
    return i18n::tr(QStringLiteral("rec.newOrder"));
}

QList<FormChoice> OrderFormState::orderTypeChoices() const
{
    // A type the form does not offer keeps its place, named as the tables name it or as sent.
    const QString label = codedText(QStringLiteral("recf.ot."), m_orderType);
    return withStoredChoice(codedChoices(QStringLiteral("recf.ot."), orderTypes()), m_orderType, label);
}

void OrderFormState::chooseOrderType(const QString& type)
{
    // An empty value keeps the current type, but changed() is emitted all the same, so a view that
    // redraws on it shows the kept type again.
    if (!type.isEmpty())
        m_orderType = type;
    Q_EMIT changed();
}

void OrderFormState::setRequiresDelivery(bool on)
{
    m_requiresDelivery = on;
    Q_EMIT changed();
}

// The editor has already written into m_items through the pointer from items(); this only
// announces it, so that the total is read again.
void OrderFormState::itemsChanged()
{
    Q_EMIT changed();
}

// The reference is to one of this object's own members. Emitting only on a real difference ends
// the loop that a redraw would start if a widget reported the text just written to it.
void OrderFormState::setText(QString& field, const QString& text)
{
    if (field == text)
        return;
    field = text;
    Q_EMIT changed();
}

void OrderFormState::setDiscountText(const QString& text) { setText(m_discount, text); }
void OrderFormState::setShippingText(const QString& text) { setText(m_shipping, text); }
void OrderFormState::setNotes(const QString& text) { setText(m_notes, text); }
void OrderFormState::setCustomerNotes(const QString& text) { setText(m_customerNotes, text); }
void OrderFormState::setAmountPaidText(const QString& text) { setText(m_amountPaid, text); }
void OrderFormState::setDueDate(const QDate& day) { setText(m_dueDate, dayText(day)); }
void OrderFormState::setRequestedDate(const QDate& day) { setText(m_requestedDate, dayText(day)); }
void OrderFormState::setPromisedDate(const QDate& day) { setText(m_promisedDate, dayText(day)); }

void OrderFormState::setPaymentMode(const QString& mode)
{
    // Other values are ignored, among them the empty string the view's lookup gives for an index
    // outside its list.
    if (mode == kPaid || mode == kPartial || mode == kLater)
        setText(m_paymentMode, mode);
}

void OrderFormState::setDeliveryField(const QString& key, const QString& text)
{
    // A new order starts with an empty map, so the deliveryKeys() test is what admits the first
    // text for a key.
    if (!m_delivery.contains(key) && !deliveryKeys().contains(key))
        return;
    if (m_delivery.value(key) == text)
        return;
    m_delivery.insert(key, text);
    Q_EMIT changed();
}

QList<FormChoice> OrderFormState::requestChoices() const
{
    // The empty value stands for "no request" and comes first. An edited order's own request may
    // be absent from the unconverted ones, so its id is handed to withStoredChoice below.
    QList<FormChoice> choices{{QString(), i18n::tr(QStringLiteral("rec.noRequest"))}};
    for (const QJsonObject& request : m_requests) {
        const QString number = asString(request.value(QStringLiteral("request_number")), QStringLiteral("#"));
        const QString customer = fullName(request, QStringLiteral("customer_first_name"), QStringLiteral("customer_last_name"));
        choices.append({QString::number(asInt(request.value(QStringLiteral("id")), 0)), number + QStringLiteral(" · ") + customer});
    }
    const QString linked = idText(m_linkedRequestId);
    return withStoredChoice(std::move(choices), linked, storedIdLabel(linked));
}

void OrderFormState::chooseRequest(const QString& value)
{
    m_linkedRequestId = idFromText(value);
    Q_EMIT changed();
}

QCoro::Task<> OrderFormState::loadRequests()
{
    // Taken before the wait and tested before any member is touched after it, so that a stale
    // answer is dropped instead of replacing the list.
    const LoadTicket ticket = m_requestsGuard.begin();
    QList<QJsonObject> requests;
    try {
        QCoro::Task<QList<QJsonObject>> load = fetchUnconvertedRequests();
        requests = co_await std::move(load);
    } catch (...) {
        // Without the list only "No request" and an edited order's own link can be chosen.
        co_return;
    }
    if (!ticket)
        co_return;
    m_requests = std::move(requests);
    Q_EMIT changed();
}

double OrderFormState::subtotal() const
{
    return OrderItemsEditor::subtotal(m_items);
}

double OrderFormState::total() const
{
    // Lines of 200, a discount of 30 and shipping of 10 give 180.
    return subtotal() - amountOf(m_discount) + amountOf(m_shipping);
}

// With a total of 180 and 50 typed, "paid" gives 180, "partial" 50 and "later" 0. In "paid" the
// amount follows the lines, discount and shipping as they change.
double OrderFormState::amountPaid() const
{
    if (m_paymentMode == kPaid)
        return total();
    if (m_paymentMode == kPartial)
        return amountOf(m_amountPaid);
    return 0.0;
}

// Writes the same keys on each call, with null for an id that is not set, so clearing a customer,
// request or assignee is sent explicitly.
QJsonObject OrderFormState::body() const
{
    QJsonObject body;
    body.insert(QStringLiteral("contact_id"), customerId() ? QJsonValue(*customerId()) : QJsonValue(QJsonValue::Null));
    body.insert(QStringLiteral("source_request_id"),
                m_linkedRequestId ? QJsonValue(*m_linkedRequestId) : QJsonValue(QJsonValue::Null));
    body.insert(QStringLiteral("order_type"), m_orderType);
    body.insert(QStringLiteral("requires_delivery"), m_requiresDelivery);
    body.insert(QStringLiteral("delivery_type"), QStringLiteral("physical_delivery"));
    body.insert(QStringLiteral("requested_delivery_date"), trimmedOrNull(m_requestedDate));
    body.insert(QStringLiteral("promised_delivery_date"), trimmedOrNull(m_promisedDate));
    // Hidden by the switch or not, the address goes as typed.
    for (const QString& key : deliveryKeys())
        body.insert(key, trimmedOrNull(m_delivery.value(key)));
    // A due date picked earlier stays in the form when the mode changes, but is sent only under
    // "later".
    body.insert(QStringLiteral("payment_due_date"),
                m_paymentMode == kLater && !m_dueDate.isEmpty() ? QJsonValue(m_dueDate) : QJsonValue(QJsonValue::Null));
    body.insert(QStringLiteral("assigned_to"), assignee() ? QJsonValue(*assignee()) : QJsonValue(QJsonValue::Null));
    body.insert(QStringLiteral("status"), status().bodyValue());
    body.insert(QStringLiteral("discount_amount"), amountOf(m_discount));
    body.insert(QStringLiteral("shipping_amount"), amountOf(m_shipping));
    // Blank notes go as an empty string, whereas the customer notes pass through trimmedOrNull.
    body.insert(QStringLiteral("notes"), m_notes.trimmed());
    body.insert(QStringLiteral("customer_notes"), trimmedOrNull(m_customerNotes));
    body.insert(QStringLiteral("currency"), m_currency);
    body.insert(QStringLiteral("amount_paid"), amountPaid());
    QJsonArray lines;
    for (const OrderItem& item : m_items)
        lines.append(item.toJson());
    body.insert(QStringLiteral("items"), lines);
    return body;
}

// The first unmet condition gives the message, so a missing customer is reported before missing
// lines.
std::optional<QString> OrderFormState::validationMessage() const
{
    if (!customerId())
        return i18n::tr(QStringLiteral("rec.pickCustomer"));
    if (m_items.isEmpty())
        return i18n::tr(QStringLiteral("rec.noItems"));
    return std::nullopt;
}

void OrderFormState::statusesTaken()
{
    // Moves a new order to the configured status labelled "completed" in any letter case. An
    // edited order or an id already chosen is left alone, and without a match the status stays as
    // it was.
    if (isEdit() || status().chosenId())
        return;
    for (const FormChoice& configured : status().configured()) {
        if (configured.label.toLower() == QLatin1String("completed")) {
            statusChoice().setChosenId(configured.value);
            return;
        }
    }
}

void OrderFormState::startOwnLoads()
{
    // Started without being awaited; loadRequests() catches a failed fetch itself, so the form
    // stays usable without the list.
    spawn(loadRequests());
}

}  // namespace orvo
