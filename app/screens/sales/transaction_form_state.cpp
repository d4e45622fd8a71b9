/*
 * Holds what a payment form shows and sends. The constructor fills the fields from defaults or a
 * stored record, the setters change them and emit changed(), and body() turns them into the
 * request. The orders and the last payment belong to the chosen customer, so customerChanged()
 * drops both and loads them again. Those loads are coroutines that may outlive the customer they
 * were started for, or even the form, so a LoadGuard for each decides whether an answer may still
 * be used. A refund is a separate, plain value that shares the reading of amounts.
 */
#include "screens/sales/transaction_form_state.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/sales/sales_api.h"
#include "screens/sales/sales_format.h"
#include "utils/record_format.h"
#include "utils/spawn.h"
#include "widgets/editors/line_item_fields.h"

namespace orvo {

namespace {

std::optional<qint64> editedIdOf(const std::optional<QJsonObject>& transaction)
{
    return transaction ? std::optional<qint64>(asInt(transaction->value(QStringLiteral("id")), 0)) : std::nullopt;
}

// A stored amount as the amount field's text: empty unless it is above 0.
QString amountFieldText(const QJsonValue& value)
{
    // An amount of zero or below becomes an empty field, which validationMessage() then refuses.
    const double amount = asDouble(value);
    return amount > 0 ? numberFieldText(amount) : QString();
}

// `more` is taken by value, so the filters and the contact id end up in one map: a limit of 50 for
// customer 12 becomes limit=50 and contact_id=12.
QueryMap customerQuery(qint64 contactId, QueryMap more)
{
    more.insert(QStringLiteral("contact_id"), QString::number(contactId));
    return more;
}

}  // namespace

TransactionFormState::TransactionFormState(std::optional<QJsonObject> transaction, QObject* parent, QDate today)
    // A transaction has no status selector: a new one is sent "completed", an edit keeps the
    // server's status.
    : RecordFormState({QStringLiteral("transactions"), QString()}, editedIdOf(transaction),
                      RecordStatusChoice({QStringLiteral("completed")}, QStringLiteral("completed")), parent),
      m_date(dayText(today)), m_ordersGuard(this), m_lastPaymentGuard(this)
{
    // A new transaction is complete here: the member defaults give payment, cash and AMD, and the
    // date was set from `today` above.
    if (!transaction)
        return;
    const QJsonObject& t = *transaction;
    m_number = asString(t.value(QStringLiteral("transaction_number")), QStringLiteral("#"));
    initCustomer(asIntOrNull(t.value(QStringLiteral("contact_id"))), customerNameOf(t));
    m_orderId = asIntOrNull(t.value(QStringLiteral("order_id")));
    m_type = asString(t.value(QStringLiteral("transaction_type")), QStringLiteral("payment"));
    m_method = asString(t.value(QStringLiteral("payment_method")), QStringLiteral("cash"));
    m_amount = amountFieldText(t.value(QStringLiteral("amount")));
    m_currency = asString(t.value(QStringLiteral("currency")), QStringLiteral("AMD"));
    // When no stored date text comes back, the day set from `today` stays, so the date is filled
    // on either path.
    const QString stored = storedDateText(t.value(QStringLiteral("transaction_date")));
    if (!stored.isEmpty())
        m_date = stored;
    m_reference = asString(t.value(QStringLiteral("payment_reference")));
    m_notes = asString(t.value(QStringLiteral("notes")));
}

const QStringList& TransactionFormState::transactionTypes()
{
    // These codes are sent to the server and, after the prefix "recf.tt.", are also the keys of
    // the labels. The list is static, so the returned reference stays valid after the call.
    static const QStringList keys{QStringLiteral("payment"), QStringLiteral("debit"), QStringLiteral("refund")};
    return keys;
}

const QStringList& TransactionFormState::paymentMethods()
{
    static const QStringList keys{QStringLiteral("cash"), QStringLiteral("credit_card"), QStringLiteral("bank_transfer"),
                                  QStringLiteral("idram"), QStringLiteral("telcell"), QStringLiteral("other")};
    return keys;
}

const QStringList& TransactionFormState::currencies()
{
    static const QStringList codes{QStringLiteral("AMD"), QStringLiteral("USD"), QStringLiteral("EUR"), QStringLiteral("RUB")};
    return codes;
}

DatePickerOptions TransactionFormState::datePickerOptions(const QDate& today)
{
    DatePickerOptions options;
    // With today at 10 March 2025 the range runs from 1 January 2022 to 10 March 2025.
    options.firstDate = QDate(today.year() - 3, 1, 1);
    options.lastDate = today;
    options.initialDate = today;
    return options;
}

QString TransactionFormState::title() const
{
    if (isEdit())
        return i18n::tr(QStringLiteral("common.edit")) + QStringLiteral(" · ") + m_number;
    return i18n::tr(QStringLiteral("rec.recordPayment"));
}

QList<FormChoice> TransactionFormState::orderChoices() const
{
    // The first entry has an empty value and stands for no linked order.
    QList<FormChoice> choices{{QString(), i18n::tr(QStringLiteral("common.no"))}};
    for (const QJsonObject& order : m_orders) {
        // Each total in the order's own currency: an order kept in dollars is not shown as drams.
        const QString total = money(order.value(QStringLiteral("total_amount")), order.value(QStringLiteral("currency")));
        choices.append({QString::number(asInt(order.value(QStringLiteral("id")), 0)),
                        asString(order.value(QStringLiteral("order_number"))) + QStringLiteral(" · ") + total});
    }
    return choices;
}

void TransactionFormState::chooseOrder(const QString& value)
{
    // The text is the value of an orderChoices() entry, such as "17" for order 17. The link is an
    // optional id, not a text, so it bypasses setField() and changed() is emitted even when the
    // same order is picked again.
    m_orderId = idFromText(value);
    Q_EMIT changed();
}

QList<FormChoice> TransactionFormState::typeChoices() const
{
    // m_type may hold a code outside transactionTypes(), since the constructor takes what the
    // server stored; it is handed over with its label for that case.
    return withStoredChoice(codedChoices(QStringLiteral("recf.tt."), transactionTypes()), m_type,
                            i18n::tr(QStringLiteral("recf.tt.") + m_type));
}

void TransactionFormState::chooseType(const QString& type)
{
    // An empty choice falls back to the default, so choosing cannot leave the type blank.
    setField(m_type, type.isEmpty() ? QStringLiteral("payment") : type);
}

QList<FormChoice> TransactionFormState::methodChoices() const
{
    return withStoredChoice(codedChoices(QStringLiteral("recf.pm."), paymentMethods()), m_method,
                            codedText(QStringLiteral("recf.pm."), m_method));
}

void TransactionFormState::chooseMethod(const QString& method)
{
    setField(m_method, method.isEmpty() ? QStringLiteral("cash") : method);
}

QList<FormChoice> TransactionFormState::currencyChoices() const
{
    QList<FormChoice> choices;
    for (const QString& code : currencies())
        choices.append({code, code});
    return withStoredChoice(std::move(choices), m_currency, m_currency);
}

void TransactionFormState::chooseCurrency(const QString& currency)
{
    setField(m_currency, currency.isEmpty() ? QStringLiteral("AMD") : currency);
}

void TransactionFormState::setField(QString& field, const QString& text)
{
    // Text equal to what is held emits nothing: a listener that writes the shown text back into
    // the state ends here instead of starting another round.
    if (field == text)
        return;
    field = text;
    Q_EMIT changed();
}

void TransactionFormState::setAmountText(const QString& text) { setField(m_amount, text); }
void TransactionFormState::setReference(const QString& text) { setField(m_reference, text); }
void TransactionFormState::setNotes(const QString& text) { setField(m_notes, text); }

// An invalid day is dropped and the earlier one stays. The day is kept as dayText() text, the form
// in which body() sends it.
void TransactionFormState::setDate(const QDate& day)
{
    // The date can never be emptied.
    if (day.isValid())
        setField(m_date, dayText(day));
}

QString TransactionFormState::lastPaymentText() const
{
    if (!m_lastPayment)
        return QString();
    const QJsonObject& payment = *m_lastPayment;
    // A date that does not read leaves its place empty, and the rest of the line is still built.
    const std::optional<QDateTime> when = asDate(payment.value(QStringLiteral("transaction_date")));
    const QString method = asString(payment.value(QStringLiteral("payment_method")), QStringLiteral("other"));
    return i18n::tr(QStringLiteral("rec.lastPayment")) + QStringLiteral(": ") + (when ? i18n::fmtShortDate(*when) : QString()) +
           QStringLiteral(" · ") + money(payment.value(QStringLiteral("amount")), payment.value(QStringLiteral("currency"))) +
           QStringLiteral(" (") + codedText(QStringLiteral("recf.pm."), method) + QStringLiteral(")");
}

QCoro::Task<> TransactionFormState::loadOrders()
{
    if (!customerId())
        co_return;
    // Each load gets its own ticket, and starting another makes this one stale, so a slow answer
    // for an earlier customer cannot replace a later customer's list.
    QCoro::Task<std::optional<QList<QJsonObject>>> load = latestSalesRecords(
        m_ordersGuard.begin(), QStringLiteral("orders"), customerQuery(*customerId(), {{QStringLiteral("limit"), QStringLiteral("50")}}));
    std::optional<QList<QJsonObject>> orders = co_await std::move(load);
    // A failure says nothing; the list keeps what it holds (emptied when the customer changed).
    if (!orders)
        co_return;  // failed, stale, or the form is gone
    // Members may be touched again only from here: before the check above, the form itself might
    // have been gone.
    m_orders = std::move(*orders);
    Q_EMIT changed();
}

QCoro::Task<> TransactionFormState::loadLastPayment()
{
    if (!customerId())
        co_return;
    // The ticket is taken before changed() is emitted below, because a listener may close the form
    // during that call. Being a local of the coroutine, it can be tested afterwards without
    // reading a member.
    const LoadTicket ticket = m_lastPaymentGuard.begin();
    if (m_lastPayment) {
        m_lastPayment.reset();
        Q_EMIT changed();
        if (!ticket)
            co_return;
    }
    // Sorted by date downwards with a limit of 1, the answer holds the newest record; the type
    // filter keeps debits and refunds out.
    QueryMap query = customerQuery(*customerId(), {{QStringLiteral("limit"), QStringLiteral("1")},
                                                   {QStringLiteral("sort"), QStringLiteral("transaction_date")},
                                                   {QStringLiteral("order"), QStringLiteral("desc")},
                                                   {QStringLiteral("transaction_type"), QStringLiteral("payment")}});
    QCoro::Task<std::optional<QList<QJsonObject>>> load = latestSalesRecords(ticket, QStringLiteral("transactions"), std::move(query));
    const std::optional<QList<QJsonObject>> payments = co_await std::move(load);
    // A failure leaves the box hidden.
    if (!payments || payments->isEmpty())
        co_return;  // failed, stale, none, or the form is gone
    m_lastPayment = payments->first();
    Q_EMIT changed();
}

QJsonObject TransactionFormState::body() const
{
    QJsonObject body;
    body.insert(QStringLiteral("contact_id"), customerId() ? QJsonValue(*customerId()) : QJsonValue(QJsonValue::Null));
    // A missing link is sent as an explicit null rather than left out, so that picking "No" on an
    // edit reaches the server.
    body.insert(QStringLiteral("order_id"), m_orderId ? QJsonValue(*m_orderId) : QJsonValue(QJsonValue::Null));
    body.insert(QStringLiteral("transaction_type"), m_type);
    body.insert(QStringLiteral("payment_method"), m_method);
    body.insert(QStringLiteral("amount"), amountOf(m_amount));
    body.insert(QStringLiteral("currency"), m_currency);
    body.insert(QStringLiteral("transaction_date"), m_date);
    body.insert(QStringLiteral("payment_reference"), trimmedOrNull(m_reference));
    // An edit never sends a status: the record keeps the one it has on the server.
    if (!isEdit())
        body.insert(QStringLiteral("status"), QStringLiteral("completed"));
    // Blank notes go out as an empty string, while a blank reference goes out as null.
    body.insert(QStringLiteral("notes"), m_notes.trimmed());
    return body;
}

std::optional<QString> TransactionFormState::validationMessage() const
{
    if (!customerId())
        return i18n::tr(QStringLiteral("rec.pickCustomer"));
    // Written as a negation so that a NaN would fail too; text that does not read counts as 0 and
    // is refused as well.
    if (!(amountOf(m_amount) > 0))
        return i18n::tr(QStringLiteral("rec.amountRequired"));
    return std::nullopt;
}

void TransactionFormState::startOwnLoads()
{
    // The two loads may finish in either order. Each has its own guard, so restarting one does not
    // make the other stale.
    spawn(loadOrders());
    spawn(loadLastPayment());
}

void TransactionFormState::customerChanged()
{
    // The earlier customer's orders, link and last payment go at once: nothing of theirs can be
    // picked or shown for the new customer, even when the new loads fail.
    m_orderId.reset();
    m_orders.clear();
    m_lastPayment.reset();
    // The loads come after the clearing, so loadLastPayment() finds no payment to hide and skips
    // its early changed().
    startOwnLoads();
}

std::optional<double> RefundRequest::validAmount(double paymentAmount) const
{
    // For a payment of 5000, "5000" and "0.5" are accepted, while "5001", "0" and unreadable text
    // give nothing.
    const double value = amountOf(amount);
    if (value > 0 && value <= paymentAmount)
        return value;
    return std::nullopt;
}

QJsonObject RefundRequest::body(double value) const
{
    return {{QStringLiteral("amount"), value}, {QStringLiteral("reason"), reason.trimmed()}, {QStringLiteral("notes"), notes.trimmed()}};
}

}  // namespace orvo
