/*
 * Describes each kind of sales record, and the activity log, to code that handles them alike.
 * recordKindDef() is the table behind the path, the status chips, the create permission and the
 * record number, while the first sort, the stat cards, the filters and the row label are chosen by
 * switches of their own. Chip, card and filter labels are made on each call, but the keys and
 * values beside them stay as fixed codes. A new kind has to be added to the table and considered
 * in every switch, since an unlisted one falls through to the activity log's answer or a general
 * default.
 */
#include "screens/sales/record_kind.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/sales/sales_format.h"
#include "utils/record_format.h"
#include "widgets/views/status_pills.h"

namespace orvo {

namespace {

// Stays defined to the end of the file and accepts string literals only, so text held in a
// variable has to be converted another way, as the stat cards do.
#define L QStringLiteral

const QString kHash = L("#");
// Shown in a row label in place of an empty subject or customer name.
const QString kDash = L("—");

// A choice field whose options are the translations of `prefix` + each value.
FilterFieldDef codedChoice(const QString& key, const QString& labelKey, const QString& prefix, const QStringList& values)
{
    FilterFieldDef field;
    field.type = FilterType::select;
    field.key = key;
    field.label = i18n::tr(labelKey);
    // The label comes first and the raw value second: with prefix "recf.prio." the value "low" is
    // labelled by the text of "recf.prio.low" and remains "low" as the option's value.
    for (const QString& value : values)
        field.options.append({i18n::tr(prefix + value), value});
    return field;
}

// The options carry the user's id in decimal, so two users with the same name stay distinct. With
// no users the field is still returned, without options.
FilterFieldDef userChoice(const QString& key, const QString& labelKey, const QList<User>& users)
{
    FilterFieldDef field;
    field.type = FilterType::select;
    field.key = key;
    field.label = i18n::tr(labelKey);
    for (const User& user : users)
        field.options.append({user.fullName(), QString::number(user.id)});
    return field;
}

// An empty text counts as missing and gives `fallback`.
QString textOr(const QJsonObject& record, const QString& key, const QString& fallback)
{
    const QString text = asString(record.value(key));
    return text.isEmpty() ? fallback : text;
}

}  // namespace

// The definitions are built on the first call and live until the program ends, so callers may keep
// the reference. Their initialisers are positional: the order must follow the members of
// RecordKindDef, and swapping two strings would still compile.
const RecordKindDef& recordKindDef(RecordKind kind)
{
    static const RecordKindDef requests{L("nav.customers.requests"), L("requests"), L("requests"), L("request"),
                                        {L("pending"), L("approved"), L("rejected"), L("completed"), L("canceled")},
                                        L("request_number")};
    static const RecordKindDef orders{L("nav.customers.orders"), L("orders"), L("orders"), L("order"),
                                      {L("pending"), L("completed"), L("canceled")}, L("order_number")};
    static const RecordKindDef deliveries{L("nav.customers.deliveries"), L("deliveries"), L("deliveries"), L("delivery"),
                                          {L("pending"), L("delivered"), L("canceled")}, L("delivery_number")};
    static const RecordKindDef transactions{L("nav.customers.transactions"), L("transactions"), L("transactions"),
                                            L("transaction"), {L("pending"), L("completed"), L("canceled")},
                                            L("transaction_number")};
    // Without statuses or a number key the log gets no status chips, and recordNumberOf() gives
    // "#" for its entries.
    static const RecordKindDef activityLog{L("nav.company.activity"), L("activity-log"), L("customers.activity"), {}, {}, {}};
    switch (kind) {
    case RecordKind::requests: return requests;
    case RecordKind::orders: return orders;
    case RecordKind::deliveries: return deliveries;
    case RecordKind::transactions: return transactions;
    // Leaves the switch for the shared return below, which also serves a value outside the
    // enumeration. With no default label, a compiler can warn about an enumerator that was not
    // handled.
    case RecordKind::activityLog: break;
    }
    return activityLog;
}

QString recordKindText(RecordKind kind)
{
    switch (kind) {
    case RecordKind::requests: return L("RecordKind.requests");
    case RecordKind::orders: return L("RecordKind.orders");
    case RecordKind::deliveries: return L("RecordKind.deliveries");
    case RecordKind::transactions: return L("RecordKind.transactions");
    case RecordKind::activityLog: break;
    }
    return L("RecordKind.activityLog");
}

QString recordKindPath(RecordKind kind)
{
    // Orders give "/customer-interactions/orders".
    return L("/customer-interactions/") + recordKindDef(kind).base;
}

std::optional<QString> initialSortOf(RecordKind kind)
{
    switch (kind) {
    // No sort field at all, which a caller can tell apart from an empty name.
    case RecordKind::deliveries: return std::nullopt;
    case RecordKind::transactions: return L("transaction_date");
    default: return L("created_at");
    }
}

// The chips keep the order of the table's status list, so reordering that list reorders them too.
QList<ListFilter> statusChipsOf(RecordKind kind)
{
    QList<ListFilter> chips;
    for (const QString& key : recordKindDef(kind).statuses)
        chips.append({statusLabel(key), key});
    return chips;
}

QList<StatCardDef> statSpecsOf(RecordKind kind)
{
    // Takes plain char pointers, hence fromLatin1; the keys must stay within Latin-1. A card is a
    // count unless its last argument marks it as money.
    const auto card = [](const char* labelKey, const char* key, bool isMoney = false) {
        return StatCardDef{i18n::tr(QString::fromLatin1(labelKey)), QString::fromLatin1(key), isMoney};
    };
    // These keys are not the record statuses: "processing" has a card but is missing from the
    // statuses of orders, and "converted" from those of requests. The cards therefore cannot be
    // derived from the table.
    switch (kind) {
    case RecordKind::requests:
        return {card("stat.total", "total"), card("stat.pending", "pending"), card("stat.approved", "approved"),
                card("stat.converted", "converted")};
    case RecordKind::orders:
        return {card("stat.total", "total"), card("stat.pending", "pending"), card("stat.processing", "processing"),
                card("stat.completed", "completed"), card("stat.revenue", "revenue", true)};
    case RecordKind::deliveries:
        return {card("stat.total", "total"), card("stat.today", "today"), card("stat.scheduled", "scheduled"),
                card("stat.inTransit", "in_transit"), card("stat.deliveredWeek", "delivered_week"),
                card("stat.failed", "failed")};
    case RecordKind::transactions:
        return {card("stat.received", "total_received", true), card("stat.refunded", "total_refunded", true),
                card("stat.pending", "pending_count"), card("stat.today", "today_count")};
    case RecordKind::activityLog: break;
    }
    return {};
}

QList<FilterFieldDef> filterFieldsOf(RecordKind kind, const QList<User>& users)
{
    switch (kind) {
    case RecordKind::requests:
        return {codedChoice(L("priority"), L("recf.priority"), L("recf.prio."), {L("low"), L("normal"), L("high"), L("urgent")}),
                codedChoice(L("request_type"), L("recf.requestType"), L("recf.rt."),
                            {L("product_inquiry"), L("service_request"), L("quote_request"), L("delivery_request"), L("other")})};
    case RecordKind::orders:
        // The payment status "cancelled" is spelled as the server stores it, unlike the record
        // status "canceled".
        return {codedChoice(L("payment_status"), L("recf.paymentStatus"), L("recf.ps."),
                            {L("pending"), L("partial"), L("paid"), L("refunded"), L("cancelled")}),
                codedChoice(L("order_type"), L("rec.orderType"), L("recf.ot."),
                            {L("product_sale"), L("service"), L("subscription"), L("mixed")})};
    case RecordKind::deliveries:
        return {codedChoice(L("delivery_type"), L("recf.deliveryType"), L("recf.dt."),
                            {L("physical_shipping"), L("courier"), L("pickup"), L("service_visit"), L("digital")}),
                userChoice(L("assigned_to"), L("recf.assignedTo"), users)};
    case RecordKind::transactions:
        return {codedChoice(L("transaction_type"), L("rec.txnType"), L("recf.tt."), {L("payment"), L("refund"), L("debit")}),
                codedChoice(L("payment_method"), L("rec.payMethod"), L("recf.pm."),
                            {L("cash"), L("credit_card"), L("bank_transfer"), L("idram"), L("telcell"), L("other")})};
    // The braces confine `dates` to this case; without them a label added below would jump over
    // its initialisation and not compile.
    case RecordKind::activityLog: {
        FilterFieldDef dates;
        dates.type = FilterType::dateRange;
        // One field fills two keys, the start of the range under `key` and its end under `key2`.
        dates.key = L("date_from");
        dates.key2 = L("date_to");
        dates.label = i18n::tr(L("common.date"));
        return {codedChoice(L("category"), L("actl.category"), L("actl.cat."),
                            {L("requests"), L("orders"), L("deliveries"), L("transactions"), L("status_changes")}),
                userChoice(L("user_id"), L("actl.user"), users), dates};
    }
    }
    return {};
}

QString createPermissionOf(RecordKind kind)
{
    // Orders give "orders.create". The activity log gets a name as well, so a non-empty result
    // does not mean that the kind can be created.
    return recordKindDef(kind).permBase + L(".create");
}

QString createLabelKeyOf(RecordKind kind)
{
    // Returns the translation key, not the text, unlike the labels of the cards and filters.
    return kind == RecordKind::transactions ? L("rec.recordPayment") : L("common.add");
}

QString recordNumberOf(RecordKind kind, const QJsonObject& record)
{
    const QString& key = recordKindDef(kind).numberKey;
    // The key is tested first because the activity log has none. For an order, an "order_number"
    // of "A-17" gives "A-17", and an empty one gives "#".
    return key.isEmpty() ? kHash : textOr(record, key, kHash);
}

QString rowLabelOf(RecordKind kind, const QJsonObject& record)
{
    // Every label starts with the number or its "#". A request numbered "R-5" with an empty
    // subject reads "R-5 · —", while orders and log entries show the number alone.
    const QString number = recordNumberOf(kind, record);
    switch (kind) {
    case RecordKind::requests: return number + L(" · ") + textOr(record, L("subject"), kDash);
    case RecordKind::deliveries: return number + L(" · ") + textOr(record, L("customer_name"), kDash);
    case RecordKind::transactions:
        // The raw JSON values go to money(), so there is no dash fallback here for an absent
        // amount.
        return number + L(" · ") + money(record.value(L("amount")), record.value(L("currency")));
    default: return number;
    }
}

}  // namespace orvo
