/*
 * Holds what the user enters for a delivery and turns it into the body that a save sends. The
 * constructor fills the fields from a stored delivery or with defaults, and each setter stores a
 * real change and emits changed(). Choosing an order empties the lines first and then loads that
 * order, whose answer replaces the lines, resets the quantities and fills blank recipient and
 * address fields. Lines and typed quantities are matched by position, so they must be replaced
 * together. validationMessage() and body() both go through deliveredLines(), so the check and the
 * sent lines follow the same rules.
 */
#include "screens/sales/delivery_form_state.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/sales/request_form_state.h"
#include "screens/sales/sales_api.h"
#include "screens/sales/sales_format.h"
#include "utils/record_format.h"
#include "utils/spawn.h"

namespace orvo {

namespace {

// Each key names a text in m_texts and the body field it is sent as; the address, city and
// instructions are also read from the order under the same key.
const QString kPackages = QStringLiteral("number_of_packages");
const QString kRecipient = QStringLiteral("recipient_name");
const QString kAddress1 = QStringLiteral("delivery_address_line1");
const QString kCity = QStringLiteral("delivery_city");
const QString kInstructions = QStringLiteral("delivery_instructions");

// A new delivery gives a null value, so the constructor can run the same readers whether or not
// there is a record.
QJsonValue rawOf(const std::optional<QJsonObject>& delivery, const QString& key)
{
    return delivery ? delivery->value(key) : QJsonValue();
}

RecordStatusChoice deliveryStatus(const std::optional<QJsonObject>& delivery)
{
    // The service also writes statuses of its own ("scheduled", "in_transit", "failed"): a stored
    // one stays, offered as an extra entry, so that saving the logistics does not rewrite it.
    const QString stored = asString(rawOf(delivery, QStringLiteral("status")));
    // A new delivery starts on "pending". A stored "in_transit" is passed both as the selected key
    // and as the stored text.
    return RecordStatusChoice(DeliveryFormState::builtInStatuses(), stored.isEmpty() ? QStringLiteral("pending") : stored,
                              storedIdText(rawOf(delivery, QStringLiteral("status_id"))), stored);
}

// nullopt stands only for a new delivery; a record whose id is absent gives 0 instead.
std::optional<qint64> editedIdOf(const std::optional<QJsonObject>& delivery)
{
    return delivery ? std::optional<qint64>(asInt(delivery->value(QStringLiteral("id")), 0)) : std::nullopt;
}

}  // namespace

DeliveryFormState::DeliveryFormState(std::optional<QJsonObject> delivery, QObject* parent)
    : RecordFormState({QStringLiteral("deliveries"), QStringLiteral("delivery")}, editedIdOf(delivery),
                      deliveryStatus(delivery), parent),
      m_ordersGuard(this), m_orderGuard(this)
{
    // Every key gets an entry, even on a new delivery, because setText() ignores keys the map does
    // not hold.
    for (const QString& key : textKeys())
        m_texts.insert(key, asString(rawOf(delivery, key)));
    if (!delivery) {
        m_texts.insert(kPackages, QStringLiteral("1"));
        return;
    }
    m_deliveryNumber = asString(delivery->value(QStringLiteral("delivery_number")), QStringLiteral("#"));
    m_orderNumber = asString(delivery->value(QStringLiteral("order_number")), QStringLiteral("—"));
    initAssignee(asIntOrNull(delivery->value(QStringLiteral("assigned_to"))));
    const QString type = asString(delivery->value(QStringLiteral("delivery_type")));
    // A type the form does not offer stays as stored, like the status.
    if (!type.isEmpty())
        m_deliveryType = type;
    m_signatureRequired = asBool(delivery->value(QStringLiteral("signature_required")));
    m_scheduledDate = storedDatePart(delivery->value(QStringLiteral("scheduled_date")));
    // The package count is read again as an integer, replacing the text from the loop above: a
    // stored 3 becomes "3", an absent count "1".
    m_texts.insert(kPackages, QString::number(asInt(delivery->value(kPackages), 1)));
}

const QStringList& DeliveryFormState::deliveryTypes()
{
    static const QStringList types{QStringLiteral("physical_shipping"), QStringLiteral("courier"), QStringLiteral("pickup"),
                                   QStringLiteral("service_visit"), QStringLiteral("digital")};
    return types;
}

const QStringList& DeliveryFormState::builtInStatuses()
{
    static const QStringList keys{QStringLiteral("pending"), QStringLiteral("delivered"), QStringLiteral("canceled")};
    return keys;
}

// The constructor and body() both loop over this list, so a key added here is loaded, editable and
// sent without further code. Only the package count and the notes get their own handling in
// body().
const QStringList& DeliveryFormState::textKeys()
{
    static const QStringList keys{
        QStringLiteral("service_type"),   QStringLiteral("scheduled_time_start"), QStringLiteral("scheduled_time_end"),
        QStringLiteral("carrier"),        QStringLiteral("tracking_number"),      QStringLiteral("shipping_method"),
        kPackages,                        kAddress1,                              QStringLiteral("delivery_address_line2"),
        kCity,                            QStringLiteral("delivery_state_province"), QStringLiteral("delivery_postal_code"),
        QStringLiteral("delivery_country"), kRecipient,                           QStringLiteral("recipient_phone"),
        kInstructions,                    QStringLiteral("notes")};
    return keys;
}

// Ten ordered and four fulfilled leave 6. The result is negative when more was fulfilled than
// ordered, and then any quantity above 0 counts as too much.
double DeliveryFormState::remainingOf(const QJsonObject& line)
{
    return asDouble(line.value(QStringLiteral("quantity"))) - asDouble(line.value(QStringLiteral("quantity_fulfilled")));
}

DeliveryFormState::DeliveredLines DeliveryFormState::deliveredLines(const QList<QJsonObject>& items,
                                                                    const QStringList& quantities)
{
    DeliveredLines result;
    for (int i = 0; i < items.size(); ++i) {
        const QJsonObject& line = items.at(i);
        // A position without a typed text reads as an empty string, so a shorter quantity list
        // does not go out of range.
        const double quantity = amountOf(quantities.value(i));
        // Written as a negation so that a NaN is skipped too, which "quantity <= 0" would let
        // through.
        if (!(quantity > 0))
            continue;
        // With 0.3 ordered and 0.1 fulfilled the subtraction gives 0.19999999999999998, so a typed
        // 0.2 would be refused without the tolerance.
        if (quantity > remainingOf(line) + kQuantityTolerance) {
            result.overItem = asString(line.value(QStringLiteral("item_name")), QStringLiteral("#"));
            // Lines accepted before this one are dropped, so that a caller never gets part of a
            // refused delivery.
            result.lines = QJsonArray();
            return result;
        }
        result.lines.append(QJsonObject{{QStringLiteral("order_item_id"), asInt(line.value(QStringLiteral("id")), 0)},
                                        {QStringLiteral("quantity"), quantity}});
    }
    return result;
}

DatePickerOptions DeliveryFormState::datePickerOptions(const QDateTime& now, const QString& fieldText)
{
    return RequestFormState::datePickerOptions(now, fieldText);
}

QString DeliveryFormState::title() const
{
    if (isEdit())
        return i18n::tr(QStringLiteral("common.edit")) + QStringLiteral(" · ") + m_deliveryNumber;
    return i18n::tr(QStringLiteral("deliv.new"));
}

QList<FormChoice> DeliveryFormState::orderChoices() const
{
    QList<FormChoice> choices;
    for (const QJsonObject& order : m_orders) {
        const QString number = asString(order.value(QStringLiteral("order_number")), QStringLiteral("#"));
        // The choice's value is the order id as decimal text, which chooseOrder() parses back.
        choices.append({QString::number(asInt(order.value(QStringLiteral("id")), 0)), number + QStringLiteral(" · ") + customerNameOf(order)});
    }
    return choices;
}

void DeliveryFormState::chooseOrder(const QString& value)
{
    const std::optional<qint64> id = idFromText(value);
    if (!id || isEdit())
        return;
    // The new id is set and the old lines are dropped before the load starts. Otherwise a save
    // during the load would send the new order's id with line ids of the former order.
    m_orderId = id;
    m_items.clear();
    m_quantities.clear();
    Q_EMIT changed();
    spawn(loadOrder(*id));
}

void DeliveryFormState::setQuantity(int line, const QString& text)
{
    // The position is checked because the lines may have been cleared since the field was built.
    // An equal text emits nothing, which keeps a redraw from causing another one.
    if (line < 0 || line >= m_quantities.size() || m_quantities.at(line) == text)
        return;
    m_quantities[line] = text;
    Q_EMIT changed();
}

QList<FormChoice> DeliveryFormState::deliveryTypeChoices() const
{
    return withStoredChoice(codedChoices(QStringLiteral("recf.dt."), deliveryTypes()), m_deliveryType,
                            codedText(QStringLiteral("recf.dt."), m_deliveryType));
}

// Empty types are refused here and in the constructor, so m_deliveryType is never empty.
void DeliveryFormState::chooseDeliveryType(const QString& type)
{
    if (type.isEmpty() || type == m_deliveryType)
        return;
    m_deliveryType = type;
    Q_EMIT changed();
}

void DeliveryFormState::setText(const QString& key, const QString& text)
{
    if (!m_texts.contains(key) || m_texts.value(key) == text)
        return;
    m_texts.insert(key, text);
    Q_EMIT changed();
}

// A day without a text is ignored: a chosen date can be replaced through here but not cleared.
void DeliveryFormState::setScheduledDate(const QDate& day)
{
    const QString text = dayText(day);
    if (text.isEmpty() || text == m_scheduledDate)
        return;
    m_scheduledDate = text;
    Q_EMIT changed();
}

void DeliveryFormState::setSignatureRequired(bool on)
{
    if (on == m_signatureRequired)
        return;
    m_signatureRequired = on;
    Q_EMIT changed();
}

QCoro::Task<> DeliveryFormState::loadOrders()
{
    // This load has a guard of its own, so fetching the list does not cancel the load of a chosen
    // order.
    QCoro::Task<std::optional<QList<QJsonObject>>> load =
        latestSalesRecords(m_ordersGuard.begin(), QStringLiteral("orders"), {{QStringLiteral("limit"), QStringLiteral("100")}});
    std::optional<QList<QJsonObject>> orders = co_await std::move(load);
    // Without the list no order can be chosen; the form says so when saving.
    if (!orders)
        co_return;  // failed, or the form is gone
    m_orders = std::move(*orders);
    Q_EMIT changed();
}

QCoro::Task<> DeliveryFormState::loadOrder(qint64 id)
{
    // Taken before the first wait. If order 7 is chosen and then 9, and the answer for 7 comes
    // last, its ticket no longer holds and the lines of 9 stay. No member may be touched between
    // the wait and the ticket check.
    const LoadTicket ticket = m_orderGuard.begin();
    QJsonObject order;
    try {
        QCoro::Task<QJsonObject> load = fetchSalesRecord(QStringLiteral("orders"), id);
        const QJsonObject answer = co_await std::move(load);
        order = answer.value(QStringLiteral("data")).toObject();
    } catch (...) {
        // The lines stay empty ("Order has no items"); a save then ships nothing of it.
        co_return;
    }
    // An answer for an order chosen before the latest choice is dropped.
    if (!ticket)
        co_return;
    m_items.clear();
    const QJsonArray lines = order.value(QStringLiteral("items")).toArray();
    for (const QJsonValue& line : lines) {
        if (line.isObject())
            m_items.append(line.toObject());
    }
    // One "0" for each line kept above, not for each entry of the answer, so positions match.
    // Lines left at "0" are not sent: of three lines with "2" typed in the second, one goes out.
    m_quantities = QStringList(m_items.size(), QStringLiteral("0"));
    prefillFrom(order);
    Q_EMIT changed();
}

// Runs when an order's answer arrives, which may be after the user began typing, so a recipient,
// first address line or instructions already filled in are kept.
void DeliveryFormState::prefillFrom(const QJsonObject& order)
{
    if (m_texts.value(kRecipient).isEmpty())
        m_texts.insert(kRecipient, customerNameOf(order));
    if (m_texts.value(kAddress1).isEmpty()) {
        // The city depends on the first address line, not on its own text: both are taken from the
        // order when that line is empty.
        m_texts.insert(kAddress1, asString(order.value(kAddress1)));
        m_texts.insert(kCity, asString(order.value(kCity)));
    }
    if (m_texts.value(kInstructions).isEmpty())
        m_texts.insert(kInstructions, asString(order.value(kInstructions)));
}

// The order and its lines are sent only when creating; an edit sends the logistics fields alone.
QJsonObject DeliveryFormState::body() const
{
    QJsonObject body;
    if (!isEdit())
        body.insert(QStringLiteral("order_id"), m_orderId ? QJsonValue(*m_orderId) : QJsonValue(QJsonValue::Null));
    body.insert(QStringLiteral("delivery_type"), m_deliveryType);
    for (const QString& key : textKeys()) {
        // These two are written below in another form: the count as a number, the notes as trimmed
        // text that may be empty, where the other texts go through trimmedOrNull().
        if (key != kPackages && key != QLatin1String("notes"))
            body.insert(key, trimmedOrNull(m_texts.value(key)));
    }
    body.insert(QStringLiteral("scheduled_date"), m_scheduledDate.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(m_scheduledDate));
    const std::optional<qint64> packages = parseIntText(m_texts.value(kPackages).trimmed());
    // A text that is no integer, such as an emptied field, is sent as 1; " 3 " is trimmed and sent
    // as 3.
    body.insert(kPackages, packages ? *packages : 1);
    body.insert(QStringLiteral("assigned_to"), assignee() ? QJsonValue(*assignee()) : QJsonValue(QJsonValue::Null));
    body.insert(QStringLiteral("status"), status().bodyValue());
    body.insert(QStringLiteral("signature_required"), m_signatureRequired);
    body.insert(QStringLiteral("notes"), m_texts.value(QStringLiteral("notes")).trimmed());
    if (!isEdit())
        body.insert(QStringLiteral("items"), deliveredLines(m_items, m_quantities).lines);
    return body;
}

// An edit has nothing to check here, since its order and lines are not sent. A new delivery needs
// an order first, then quantities within what remains.
std::optional<QString> DeliveryFormState::validationMessage() const
{
    if (isEdit())
        return std::nullopt;
    if (!m_orderId)
        return i18n::tr(QStringLiteral("deliv.needOrder"));
    const DeliveredLines delivered = deliveredLines(m_items, m_quantities);
    if (delivered.overItem)
        return i18n::tr(QStringLiteral("deliv.overQty")) + QStringLiteral(": ") + *delivered.overItem;
    return std::nullopt;
}

void DeliveryFormState::startOwnLoads()
{
    // An edit shows its stored order number and cannot change the order, so it needs no list.
    if (!isEdit())
        spawn(loadOrders());
}

}  // namespace orvo
