/*
 * Loads a customer with the financial summary and custom field definitions, and turns contacts,
 * summaries and interaction rows into the texts the tabs show. The text functions keep no state
 * and mostly leave out what is absent, so their result lists vary in length. load() makes its
 * requests one after another, collects the answers in locals and writes them to the members
 * together at the end. Listeners get a signal when a load starts and another when it finishes, and
 * read the members then.
 */
#include "screens/sales/customer_detail_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "utils/record_format.h"
#include "utils/spawn.h"
#include "widgets/custom_fields/custom_fields_cache.h"

namespace orvo {

namespace {

#define L QStringLiteral

QString yesNo(const QJsonValue& value)
{
    return i18n::tr(asBool(value) ? L("common.yes") : L("common.no"));
}

// Empty parts are skipped so that no separator is doubled: "", "Ana Li" and "5 May" give "Ana Li ·
// 5 May".
QString joined(const QStringList& parts)
{
    QStringList kept;
    for (const QString& part : parts)
        if (!part.isEmpty())
            kept.append(part);
    return kept.join(L(" · "));
}

}  // namespace

QStringList overviewChips(const Contact& customer)
{
    // The type chip is present for every customer, so the list is never empty; status, source and
    // creation day follow only if known.
    QStringList chips{i18n::tr(customer.isLead() ? L("contacts.lead") : L("contacts.customer"))};
    if (customer.statusName && !customer.statusName->isEmpty())
        chips.append(*customer.statusName);
    if (customer.sourceName && !customer.sourceName->isEmpty())
        chips.append(*customer.sourceName);
    if (customer.createdAt)
        chips.append(i18n::fmtShortDate(*customer.createdAt));
    return chips;
}

QList<InfoRow> infoRows(const Contact& customer)
{
    QList<InfoRow> rows;
    // Absent and empty values both leave the row out, so callers can pass each field unchecked.
    // The order of the calls below is the order on screen.
    auto add = [&rows](const QString& icon, const char* label, const std::optional<QString>& value) {
        if (value && !value->isEmpty())
            rows.append({icon, i18n::tr(QString::fromLatin1(label)), *value});
    };
    add(L("smartphone"), "contacts.mobile", customer.mobile);
    add(L("phone"), "contacts.phone", customer.phone);
    add(L("email"), "contacts.email", customer.email);
    add(L("business"), "contacts.company", customer.contactCompanyName);
    add(L("work_outline"), "contacts.jobTitle", customer.jobTitle);
    // Read from the raw JSON and shown only above zero, so a zero or negative value brings no row.
    const double lifetime = asDouble(customer.raw.value(L("lifetime_value")));
    if (lifetime > 0)
        add(L("trending_up"), "cust.ltv", money(lifetime));
    add(L("location_city"), "contacts.city", customer.city);
    add(L("person_outline"), "contacts.assignedTo", customer.assigneeName);
    add(L("notes"), "contacts.notes", customer.notes);
    return rows;
}

QList<LabelledValue> engagementLines(const Contact& customer)
{
    QList<LabelledValue> lines;
    // A score of 0 still gets its line, since only a missing score is skipped.
    if (customer.leadScore)
        lines.append({i18n::tr(L("cust.leadScore")), QString::number(*customer.leadScore)});
    if (const std::optional<QDateTime> last = asDate(customer.raw.value(L("last_contacted_at"))))
        lines.append({i18n::tr(L("cust.lastContacted")), i18n::fmtShortDateTime(*last)});
    const QJsonObject& raw = customer.raw;
    // Any one consent key, even null, brings all three lines.
    if (raw.contains(L("email_consent")) || raw.contains(L("sms_consent")) || raw.contains(L("phone_consent"))) {
        lines.append({i18n::tr(L("cust.consentEmail")), yesNo(raw.value(L("email_consent")))});
        lines.append({i18n::tr(L("cust.consentSms")), yesNo(raw.value(L("sms_consent")))});
        lines.append({i18n::tr(L("cust.consentPhone")), yesNo(raw.value(L("phone_consent")))});
    }
    return lines;
}

QList<LabelledValue> financialFigures(const QJsonObject& summary)
{
    // The four figures come in a fixed order and number, whatever the summary holds; leaving the
    // card out is decided by the absence of a summary.
    return {{i18n::tr(L("cust.debit")), money(summary.value(L("total_debit")))},
            {i18n::tr(L("cust.payment")), money(summary.value(L("total_payment")))},
            {i18n::tr(L("cust.refund")), money(summary.value(L("total_refund")))},
            {i18n::tr(L("cust.balance")), money(summary.value(L("balance")))}};
}

RecordRowText recordRowText(const QJsonObject& row)
{
    RecordRowText text;
    // One function serves four kinds of record, so the keys are tried in turn and the first that
    // is neither missing nor null names the row. A row with only order_number "A-7" is titled
    // "A-7".
    for (const char* key : {"request_number", "order_number", "delivery_number", "transaction_number"}) {
        const QJsonValue number = row.value(QString::fromLatin1(key));
        if (!number.isUndefined() && !number.isNull()) {
            text.title = asString(number);
            break;
        }
    }
    // Covers rows without a number as well as those whose number reads as empty: id 15 becomes
    // "#15".
    if (text.title.isEmpty())
        text.title = L("#") + QString::number(asInt(row.value(L("id"))));
    const QJsonValue currency = row.value(L("currency"));
    QStringList parts;
    if (const std::optional<QDateTime> created = asDate(row.value(L("created_at"))))
        parts.append(i18n::fmtShortDate(*created));
    // There is no break here, unlike the number loop: a row carrying both keys shows both amounts,
    // in this order. An amount of 0 is shown too, because only missing and null are skipped.
    for (const char* key : {"total_amount", "amount"}) {
        const QJsonValue amount = row.value(QString::fromLatin1(key));
        if (!amount.isUndefined() && !amount.isNull())
            parts.append(money(amount, currency));
    }
    text.subtitle = joined(parts);
    text.status = asString(row.value(L("status")));
    // An empty status is given as "pending", so the caller always has a status to show.
    if (text.status.isEmpty())
        text.status = L("pending");
    return text;
}

RecordRowText activityRowText(const QJsonObject& row)
{
    RecordRowText text;
    for (const char* key : {"activity_description", "description", "activity_type"}) {
        // Here an empty text moves on to the next key, so an empty activity_description falls back
        // to description and then to activity_type. If all three are empty, the title stays empty.
        text.title = asString(row.value(QString::fromLatin1(key)));
        if (!text.title.isEmpty())
            break;
    }
    QStringList parts{asString(row.value(L("entity_number"))),
                      fullName(row, L("user_first_name"), L("user_last_name"), QString())};
    if (const std::optional<QDateTime> at = asDate(row.value(L("created_at"))))
        parts.append(i18n::fmtShortDateTime(*at));
    text.subtitle = joined(parts);
    return text;
}

// Creating the state loads nothing; its owner calls reload() once its signals are connected.
CustomerDetailState::CustomerDetailState(qint64 contactId, QObject* parent) : QObject(parent), m_contactId(contactId) {}

void CustomerDetailState::reload()
{
    spawn(load());
}

QCoro::Task<> CustomerDetailState::load()
{
    // Each load holds its own ticket and tests it after every await, before it touches a member.
    // When the ticket no longer holds, the run ends without writing a result or signalling.
    const LoadTicket ticket = m_guard.begin();
    m_loading = true;
    m_error.reset();
    // Sent before the first request, with loading set and the old error cleared, so a listener can
    // show its spinner at once. The previous customer is still in place.
    Q_EMIT changed();

    auto& api = ApiClient::instance();
    std::optional<Contact> customer;
    std::optional<QString> failure;
    try {
        QCoro::Task<QJsonObject> call = api.get(L("/contacts/%1").arg(m_contactId));
        const QJsonObject answer = co_await std::move(call);
        const QJsonValue data = answer.value(L("data"));
        // An answer without a data object counts as a failure even though the request itself went
        // through.
        if (data.isObject())
            customer = Contact::fromJson(data.toObject());
        else
            failure = i18n::tr(L("common.error"));
    } catch (const ApiException& e) {
        failure = e.error();
    } catch (...) {
        failure = i18n::tr(L("common.error"));
    }
    if (!ticket)
        co_return;

    std::optional<QJsonObject> summary;
    QList<CustomFieldDef> definitions;
    // The further requests make sense only for a customer that was found; after a failure the run
    // goes straight to storing the error.
    if (customer) {
        try {
            QCoro::Task<QJsonObject> call = api.get(L("/customer-interactions/transactions/customer-summary/%1").arg(m_contactId));
            const QJsonObject answer = co_await std::move(call);
            if (answer.value(L("data")).isObject())
                summary = answer.value(L("data")).toObject();
        } catch (...) {
            // Without a summary the overview leaves the financial card out.
        }
        if (!ticket)
            co_return;
        QCoro::Task<QList<CustomFieldDef>> defs = CustomFieldsCache::load(L("customer"));
        definitions = co_await std::move(defs);
        if (!ticket)
            co_return;
    }

    // The three results replace the old ones together, so customer, summary and definitions come
    // from the same load. On failure only the error is set, and the data of the last good load
    // remains.
    if (customer) {
        m_customer = std::move(customer);
        m_summary = std::move(summary);
        m_definitions = std::move(definitions);
    } else {
        m_error = failure;
    }
    // Cleared before the signal, because listeners read the flag while handling it and would
    // otherwise go on showing the spinner.
    m_loading = false;
    Q_EMIT changed();
}

}  // namespace orvo
