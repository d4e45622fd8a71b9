/*
 * Loads one sales record and lays out a record's details as titled sections of rows.
 * RecordDetailState fetches the record in a coroutine, stores either the record or an error text,
 * and then emits changed(). Separately, recordDetailSections wraps a record in a Reader and passes
 * it to the layout function for its kind, with a generic layout for the rest. The layouts build
 * plain data, not widgets, and the order in which they append sections and rows is the order of
 * the result.
 */
#include "screens/sales/record_detail_state.h"

#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/sales/sales_api.h"
#include "screens/sales/sales_format.h"
#include "utils/record_format.h"
#include "utils/spawn.h"

#include <QJsonArray>

#include <functional>

namespace orvo {

namespace {

const QString kDash = QStringLiteral("—");

// Reads one record; every value tolerantly, by key.
class Reader {
public:
    explicit Reader(const QJsonObject& record) : m_record(record) {}

    // A missing key gives an undefined value and not an error, so the layouts can ask for fields
    // that a record may not have.
    QJsonValue value(const char* key) const { return m_record.value(QLatin1String(key)); }
    QString text(const char* key) const { return asString(value(key)); }
    // The first of the keys with a non-empty text.
    std::optional<QString> firstText(std::initializer_list<const char*> keys) const
    {
        // The order of the keys is their priority: a later key is read only when the ones before
        // it gave nothing.
        for (const char* key : keys) {
            if (const std::optional<QString> found = asStringOrNull(value(key)))
                return found;
        }
        return std::nullopt;
    }
    // "<key>_name" when sent, else the two name parts joined, else "—".
    QString person(const char* nameKey, const char* firstKey, const char* lastKey) const
    {
        if (const std::optional<QString> name = asStringOrNull(value(nameKey)))
            return *name;
        return fullName(m_record, QLatin1String(firstKey), QLatin1String(lastKey));
    }
    QString customer() const { return person("customer_name", "customer_first_name", "customer_last_name"); }
    // The three keys are spelled out because they share no common stem: the full name is under
    // "assigned_to_name" but the parts are under "assigned_first_name" and "assigned_last_name".
    QString assignee() const { return person("assigned_to_name", "assigned_first_name", "assigned_last_name"); }
    // The amount is paired with the currency of the same map. The qualified call is needed because
    // this member hides the free function of the same name.
    QString money(const char* key) const { return orvo::money(value(key), value("currency")); }
    QString coded(const char* prefix, const char* key) const { return codedText(QLatin1String(prefix), text(key)); }
    QString date(const char* key) const { return dateOrDash(value(key)); }
    QString plain(const char* key) const { return textOrDash(value(key)); }
    QList<QJsonObject> items() const
    {
        QList<QJsonObject> items;
        // toArray() gives an empty array when "items" is missing or is not a list, so such a
        // record simply has no items.
        const QJsonArray list = value("items").toArray();
        for (const QJsonValue& item : list) {
            // Entries that are not maps are skipped, so the result can be shorter than the stored
            // list.
            if (item.isObject())
                items.append(item.toObject());
        }
        return items;
    }
    const QJsonObject& record() const { return m_record; }

private:
    // This is a reference, not a copy, so the record must outlive the Reader. Here that holds
    // because a Reader is used just within the call that made it.
    const QJsonObject& m_record;
};

DetailRow kv(QString label, QString value)
{
    DetailRow row;
    row.label = std::move(label);
    row.value = std::move(value);
    return row;
}

DetailRow statusRow(const QJsonObject& record)
{
    DetailRow row;
    row.type = DetailRow::Type::status;
    row.label = i18n::tr(QStringLiteral("common.status"));
    // The row carries the whole record rather than a status text, so the pill can be made from the
    // same data as elsewhere.
    row.pillOf = record;
    return row;
}

// `trailing` may be left out: order lines put their total there, request and delivery lines leave
// it empty.
DetailRow itemRow(QString title, QString subtitle, QString trailing = QString())
{
    DetailRow row;
    row.type = DetailRow::Type::item;
    row.value = std::move(title);
    row.subtitle = std::move(subtitle);
    row.trailing = std::move(trailing);
    return row;
}

// A line's quantity under its name, with its unit when it has one: "Qty: 2.5 kg".
QString quantityLine(const Reader& line)
{
    QString quantity = quantityText(line.value("quantity"));
    // The space is added together with the unit, so a quantity without a unit does not end in a
    // blank.
    if (const QString unit = line.text("unit"); !unit.isEmpty())
        quantity += QLatin1Char(' ') + unit;
    return i18n::tr(QStringLiteral("rec.qty")) + QStringLiteral(": ") + quantity;
}

DetailRow divider()
{
    DetailRow row;
    row.type = DetailRow::Type::divider;
    return row;
}

// A text section, only when the text is not empty.
void addTextSection(QList<DetailSection>& sections, const QString& title, const QString& text)
{
    // Trimming serves the test alone: a text of nothing but spaces makes no section, while any
    // other text is shown with its spacing and line breaks as stored.
    if (text.trimmed().isEmpty())
        return;
    DetailRow row;
    row.type = DetailRow::Type::text;
    row.value = text;
    sections.append({title, {row}});
}

// The "Items" section, one row per item map made by `row`, when the record has items; the
// section, or nullptr without items.
DetailSection* addItemsSection(QList<DetailSection>& sections, const Reader& r,
                               const std::function<DetailRow(const Reader& line)>& row)
{
    const QList<QJsonObject> items = r.items();
    if (items.isEmpty())
        return nullptr;
    DetailSection section{i18n::tr(QStringLiteral("rec.items")), {}};
    // The temporary Reader refers to an element of the local list and is gone after the call.
    // `row` must therefore put what it needs into the returned DetailRow and not keep the Reader.
    for (const QJsonObject& item : items)
        section.rows.append(row(Reader(item)));
    sections.append(section);
    // The pointer leads into the caller's list and holds just until the next section is appended,
    // which may move the elements. A caller that adds rows through it has to do so first.
    return &sections.last();
}

QList<DetailSection> requestDetail(const Reader& r)
{
    QList<DetailSection> sections;
    sections.append({i18n::tr(QStringLiteral("rec.mainInfo")),
                     {kv(i18n::tr(QStringLiteral("rec.customer")), r.customer()), kv(i18n::tr(QStringLiteral("req.type")), r.coded("recf.rt.", "request_type")),
                      kv(i18n::tr(QStringLiteral("recf.priority")), r.coded("recf.prio.", "priority")), statusRow(r.record())}});
    // The estimated value is always written in the default currency, whatever the record holds.
    const QJsonValue estimated = r.value("estimated_value");
    sections.append({i18n::tr(QStringLiteral("rec.extraInfo")),
                     {kv(i18n::tr(QStringLiteral("req.desiredDate")), r.date("desired_date")), kv(i18n::tr(QStringLiteral("req.sourceChannel")), r.coded("recf.sc.", "source_channel")),
                      kv(i18n::tr(QStringLiteral("req.estimatedValue")), isAbsent(estimated) ? kDash : money(estimated)),
                      kv(i18n::tr(QStringLiteral("recf.assignedTo")), r.assignee()), kv(i18n::tr(QStringLiteral("rec.createdAt")), r.date("created_at"))}});
    addTextSection(sections, i18n::tr(QStringLiteral("req.subject")), r.text("subject"));
    addTextSection(sections, i18n::tr(QStringLiteral("common.description")), r.text("description"));
    // The returned pointer is ignored because a request has no totals to add under its items. A
    // line with a requirement reads like "Qty: 2.5 kg · fragile".
    addItemsSection(sections, r, [](const Reader& line) {
        QString subtitle = quantityLine(line);
        if (const QString needs = line.text("special_requirements"); !needs.isEmpty())
            subtitle += QStringLiteral(" · ") + needs;
        return itemRow(line.firstText({"item_name", "product_name", "custom_item_name"}).value_or(kDash), subtitle);
    });
    addTextSection(sections, i18n::tr(QStringLiteral("contacts.notes")), r.text("notes"));
    return sections;
}

QList<DetailSection> orderDetail(const Reader& r)
{
    QList<DetailSection> sections;
    sections.append({i18n::tr(QStringLiteral("rec.orderInfo")),
                     {kv(i18n::tr(QStringLiteral("rec.customer")), r.customer()), kv(i18n::tr(QStringLiteral("rec.orderType")), r.coded("recf.ot.", "order_type")),
                      statusRow(r.record()), kv(i18n::tr(QStringLiteral("rec.createdAt")), r.date("created_at"))}});
    sections.append({i18n::tr(QStringLiteral("rec.paymentInfo")),
                     {kv(i18n::tr(QStringLiteral("rec.total")), r.money("total_amount")), kv(i18n::tr(QStringLiteral("rec.amountPaid")), r.money("amount_paid")),
                      kv(i18n::tr(QStringLiteral("rec.amountDue")), r.money("amount_due")), kv(i18n::tr(QStringLiteral("recf.paymentStatus")), r.coded("recf.ps.", "payment_status")),
                      kv(i18n::tr(QStringLiteral("rec.paymentDueDate")), r.date("payment_due_date"))}});
    // This section is added for orders that need no delivery as well; the yes or no in its first
    // row tells the two apart.
    sections.append({i18n::tr(QStringLiteral("rec.deliveryInfo")),
                     {kv(i18n::tr(QStringLiteral("rec.requiresDelivery")), asBool(r.value("requires_delivery")) ? i18n::tr(QStringLiteral("common.yes")) : i18n::tr(QStringLiteral("common.no"))),
                      kv(i18n::tr(QStringLiteral("recf.deliveryType")), r.coded("recf.dt.", "delivery_type")), kv(i18n::tr(QStringLiteral("rec.requestedDate")), r.date("requested_delivery_date")),
                      kv(i18n::tr(QStringLiteral("contacts.addressLine1")), r.plain("delivery_address_line1")), kv(i18n::tr(QStringLiteral("contacts.city")), r.plain("delivery_city"))}});
    sections.append({i18n::tr(QStringLiteral("rec.assignment")), {kv(i18n::tr(QStringLiteral("recf.assignedTo")), r.assignee())}});
    // The currency is taken from the order because the Reader inside the callback sees the item
    // map alone, and its own money() would look for a currency there. Capturing it by reference is
    // fine, as the callback runs before addItemsSection returns.
    const QJsonValue currency = r.value("currency");
    DetailSection* items = addItemsSection(sections, r, [&currency](const Reader& line) {
        // The numbers are put in by placeholder, so each translation is free to place quantity and
        // price in its own order.
        QStringList parts{i18n::tr(QStringLiteral("rec.qtyTimesPrice"))
                              .replace(QStringLiteral("{qty}"), quantityText(line.value("quantity")))
                              .replace(QStringLiteral("{price}"), money(line.value("unit_price"), currency))};
        // Discount and tax are mentioned when they are above zero. A line with a discount of 0 and
        // a tax of 20 shows the quantity part and the tax part alone.
        if (asDouble(line.value("discount_amount")) > 0)
            parts << i18n::tr(QStringLiteral("rec.discount")) + QStringLiteral(": ") + money(line.value("discount_amount"), currency);
        if (asDouble(line.value("tax_amount")) > 0)
            parts << i18n::tr(QStringLiteral("rec.tax")) + QStringLiteral(": ") + money(line.value("tax_amount"), currency);
        return itemRow(line.firstText({"item_name", "product_name"}).value_or(kDash), parts.join(QStringLiteral(" · ")),
                       money(line.value("line_total"), currency));
    });
    // The totals go inside the items section, so an order without items has none of them there.
    // They must be added before the note sections below, whose appends can make `items` invalid.
    if (items) {
        // The server's own totals: nothing is computed here.
        items->rows << divider() << kv(i18n::tr(QStringLiteral("rec.subtotal")), r.money("subtotal"))
                    << kv(i18n::tr(QStringLiteral("rec.discount")), QLatin1Char('-') + r.money("discount_amount"))
                    << kv(i18n::tr(QStringLiteral("rec.shipping")), r.money("shipping_amount"))
                    << kv(i18n::tr(QStringLiteral("rec.total")), r.money("total_amount"));
    }
    addTextSection(sections, i18n::tr(QStringLiteral("rec.internalNotes")), r.text("notes"));
    addTextSection(sections, i18n::tr(QStringLiteral("rec.customerNotes")), r.text("customer_notes"));
    return sections;
}

QList<DetailSection> deliveryDetail(const Reader& r)
{
    QList<DetailSection> sections;
    sections.append({i18n::tr(QStringLiteral("rec.deliveryInfo")),
                     {kv(i18n::tr(QStringLiteral("rec.order")), r.plain("order_number")), kv(i18n::tr(QStringLiteral("rec.customer")), r.customer()),
                      kv(i18n::tr(QStringLiteral("recf.deliveryType")), r.coded("recf.dt.", "delivery_type")), statusRow(r.record())}});
    // Either end may be missing: a start of "10:00" alone gives "10:00", both ends give "10:00 –
    // 12:00", and neither gives "—".
    QStringList slot;
    for (const char* key : {"scheduled_time_start", "scheduled_time_end"}) {
        if (const QString time = r.text(key); !time.isEmpty())
            slot << time;
    }
    sections.append({i18n::tr(QStringLiteral("rec.schedule")),
                     {kv(i18n::tr(QStringLiteral("deliv.scheduledDate")), r.date("scheduled_date")),
                      kv(i18n::tr(QStringLiteral("deliv.timeSlot")), slot.isEmpty() ? kDash : slot.join(QStringLiteral(" – "))),
                      kv(i18n::tr(QStringLiteral("recf.assignedTo")), r.assignee())}});
    sections.append({i18n::tr(QStringLiteral("rec.extraInfo")),
                     {kv(i18n::tr(QStringLiteral("deliv.carrier")), r.plain("carrier")), kv(i18n::tr(QStringLiteral("deliv.tracking")), r.plain("tracking_number")),
                      kv(i18n::tr(QStringLiteral("contacts.addressLine1")), r.plain("delivery_address_line1")), kv(i18n::tr(QStringLiteral("contacts.city")), r.plain("delivery_city"))}});
    addItemsSection(sections, r, [](const Reader& line) {
        DetailRow row = itemRow(line.firstText({"item_name"}).value_or(kDash), quantityLine(line));
        // Each line carries its own status, separate from the delivery's. It is wrapped in a small
        // map with a "status" key so that pillOf has the same shape as in statusRow, and a line
        // without a status counts as "pending".
        row.pillOf = QJsonObject{{QStringLiteral("status"), asString(line.value("status"), QStringLiteral("pending"))}};
        return row;
    });
    addTextSection(sections, i18n::tr(QStringLiteral("contacts.notes")), r.text("notes"));
    return sections;
}

QList<DetailSection> transactionDetail(const Reader& r)
{
    QList<DetailSection> sections;
    // Unlike the order and delivery layouts, this one has no items section; the related order
    // appears by its number.
    sections.append({i18n::tr(QStringLiteral("rec.mainInfo")),
                     {kv(i18n::tr(QStringLiteral("rec.customer")), r.customer()), kv(i18n::tr(QStringLiteral("rec.order")), r.plain("order_number")),
                      kv(i18n::tr(QStringLiteral("rec.txnType")), r.coded("recf.tt.", "transaction_type")), statusRow(r.record())}});
    sections.append({i18n::tr(QStringLiteral("rec.paymentInfo")),
                     {kv(i18n::tr(QStringLiteral("rec.amount")), r.money("amount")), kv(i18n::tr(QStringLiteral("rec.payMethod")), r.coded("recf.pm.", "payment_method")),
                      kv(i18n::tr(QStringLiteral("rec.date")), r.date("transaction_date")), kv(i18n::tr(QStringLiteral("rec.reference")), r.plain("payment_reference")),
                      kv(i18n::tr(QStringLiteral("rec.processedBy")), r.person("processed_by_name", "processed_by_first_name", "processed_by_last_name"))}});
    addTextSection(sections, i18n::tr(QStringLiteral("contacts.notes")), r.text("notes"));
    return sections;
}

QList<DetailSection> genericDetail(const Reader& r)
{
    // The single section keeps an empty title. Notes become a row in it here, where the other
    // layouts give them a section of their own.
    DetailSection plain;
    plain.rows << kv(i18n::tr(QStringLiteral("rec.customer")), r.customer()) << statusRow(r.record());
    // The total is tested for presence because this layout serves kinds that may have no amount at
    // all; a stored zero still gets its row.
    if (!isAbsent(r.value("total_amount")))
        plain.rows << kv(i18n::tr(QStringLiteral("rec.total")), r.money("total_amount"));
    if (const QString notes = r.text("notes"); !notes.trimmed().isEmpty())
        plain.rows << kv(i18n::tr(QStringLiteral("contacts.notes")), notes);
    return {plain};
}

}  // namespace

QList<DetailSection> recordDetailSections(const QString& kind, const QJsonObject& record)
{
    // The Reader lives until the chosen layout returns. The sections hold their own values, so
    // they stay usable after `record` is gone.
    const Reader reader(record);
    if (kind == QLatin1String("requests"))
        return requestDetail(reader);
    if (kind == QLatin1String("orders"))
        return orderDetail(reader);
    if (kind == QLatin1String("deliveries"))
        return deliveryDetail(reader);
    if (kind == QLatin1String("transactions"))
        return transactionDetail(reader);
    // The match is exact and case-sensitive, so any other kind, including "Orders" with a capital,
    // ends up here.
    return genericDetail(reader);
}

// Construction sends no request: the owner can connect to changed() first and then call start().
RecordDetailState::RecordDetailState(QString kind, qint64 id, QObject* parent)
    : QObject(parent), m_kind(std::move(kind)), m_id(id), m_guard(this)
{
}

void RecordDetailState::start()
{
    // The caller does not wait for the answer; it learns of the outcome through changed().
    spawn(load());
}

QCoro::Task<> RecordDetailState::load()
{
    // The ticket is taken before the request goes out, so that after the wait this load can tell
    // whether its result is still wanted.
    const LoadTicket ticket = m_guard.begin();
    // The outcome is collected in locals while the request runs. Members are written after the
    // ticket check, so a dropped load leaves the earlier state whole.
    std::optional<QJsonObject> record;
    QString failure;
    try {
        QCoro::Task<QJsonObject> call = fetchSalesRecord(m_kind, m_id);
        const QJsonObject answer = co_await std::move(call);
        const QJsonValue data = answer.value(QStringLiteral("data"));
        // Absent data counts as a successful load of an empty record. Data of another type, such
        // as a list, is an error, because no record can be read from it.
        if (isAbsent(data))
            record = QJsonObject();
        else if (data.isObject())
            record = data.toObject();
        else
            failure = i18n::tr(QStringLiteral("common.error"));
    } catch (const ApiException& e) {
        failure = e.error();
    } catch (...) {
        // Anything that is not an ApiException gets the general error text, so that a failure
        // reaches the screen as a message and does not leave the coroutine as an exception.
        failure = i18n::tr(QStringLiteral("common.error"));
    }
    // This has to come before the first use of a member after the wait. A load that is no longer
    // wanted ends silently, without changed(), whether it succeeded or failed.
    if (!ticket)
        co_return;
    if (record) {
        m_record = std::move(record);
        m_error.reset();
    } else {
        // m_record is left alone on failure, so after a failed reload the last loaded record is
        // still there beside the error. A success clears the error in turn.
        m_error = failure;
    }
    // Emitted last, once the record and the error agree, so a slot that reads them sees the
    // finished state.
    Q_EMIT changed();
}

}  // namespace orvo
