/*
 * Turns the server's JSON for subscriptions, plans, invoices and tickets into texts that are ready
 * to display. Small helpers choose between keys, format a price and join the parts of a row, and
 * the exported functions are built from them, so a price or a row line follows the same rule
 * wherever it appears. Nothing here keeps state: each call depends only on the record it is given.
 */
#include "screens/admin/billing_records.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "utils/record_format.h"
#include "widgets/views/code_pills.h"

#include <QJsonArray>
#include <QStringList>

#define L QStringLiteral

namespace orvo::billing {

namespace {

const QString kDot = L(" · ");

// `value` of `record`, or `fallback`'s when that is missing or null.
QJsonValue orFallback(const QJsonObject& record, const QString& key, const QJsonObject& fallback, const QString& fallbackKey)
{
    // Passing the same record twice tries two of its keys, as planName does with "display_name"
    // and then "plan_key"; passing another record moves on to that one. An empty text is not
    // absent, so it is returned and the fallback is not consulted.
    const QJsonValue value = record.value(key);
    return isAbsent(value) ? fallback.value(fallbackKey) : value;
}

QList<QJsonObject> objectsOf(const QJsonValue& list)
{
    // toArray() gives an empty array for anything that is not one, so a missing list simply yields
    // no entries.
    QList<QJsonObject> out;
    for (const QJsonValue& v : list.toArray()) {
        if (v.isObject())
            out.append(v.toObject());
    }
    return out;
}

QString priceOf(const QJsonObject& record)
{
    return money(record.value(L("price_amount")), record.value(L("currency"))) + L(" / ")
           + codeLabel(CodeKind::BillingCycle, asString(record.value(L("billing_cycle")), L("month")));
}

QString joined(QStringList parts)
{
    // Null and empty texts compare equal, so both are dropped and no stray separator remains: an
    // empty holder and "4/2027" give just "4/2027".
    parts.removeAll(QString());
    return parts.join(kDot);
}

}  // namespace

Account Account::read(const QJsonObject& answer)
{
    const QJsonObject subscription = answer.value(L("subscription")).toObject();
    const QJsonObject company = answer.value(L("company")).toObject();
    Account a;
    a.planName = asString(orFallback(subscription, L("display_name"), subscription, L("plan_key")), L("—"));
    a.status = asString(orFallback(subscription, L("status"), company, L("subscription_status")), L("trial"));
    a.price = priceOf(subscription);
    a.trialEnds = asDate(orFallback(subscription, L("trial_ends_at"), company, L("trial_ends_at")));
    for (const QJsonObject& c : objectsOf(answer.value(L("payment_methods")))) {
        Card card;
        card.id = asInt(c.value(L("id")));
        const QString brand = asString(c.value(L("card_brand")));
        const QString last4 = asString(c.value(L("card_last4")));
        card.title = brand.isEmpty() ? i18n::tr(L("bill.cardEnding")).replace(L("{n}"), last4) : brand + L(" •••• ") + last4;
        // The numbers are not padded: month 4 and year 2027 read "4/2027".
        const QString expiry = QString::number(asInt(c.value(L("card_exp_month")))) + L("/")
                               + QString::number(asInt(c.value(L("card_exp_year"))));
        card.subtitle = joined({asString(c.value(L("cardholder_name"))), expiry});
        card.isDefault = asBool(c.value(L("is_default")));
        a.cards.append(card);
    }
    return a;
}

QList<Plan> readPlans(const QJsonObject& answer)
{
    const QJsonValue data = answer.value(L("data"));
    QList<Plan> plans;
    // The braces fill Plan in its field order of name, price, key. All three are texts, so a
    // changed order would still compile and show the wrong one.
    for (const QJsonObject& p : objectsOf(isAbsent(data) ? answer.value(L("plans")) : data))
        plans.append({asString(firstPresent(p, {"display_name", "plan_name", "plan_key"})), priceOf(p),
                      asString(p.value(L("plan_key")))});
    return plans;
}

QString invoicePeriod(const QJsonObject& invoice)
{
    const std::optional<QDateTime> start = asDate(invoice.value(L("period_start")));
    const std::optional<QDateTime> end = asDate(invoice.value(L("period_end")));
    if (!start || !end)
        return {};
    return i18n::fmtShortDate(*start) + L(" – ") + i18n::fmtShortDate(*end);
}

QString invoiceSubtitle(const QJsonObject& invoice)
{
    return joined({invoicePeriod(invoice), asString(invoice.value(L("description")))});
}

QString ticketDate(const QJsonObject& ticket)
{
    // The choice is made before the date is parsed, so a "last_message_at" that is present but
    // unreadable gives an empty text and not the creation date.
    const std::optional<QDateTime> at = asDate(orFallback(ticket, L("last_message_at"), ticket, L("created_at")));
    return at ? i18n::fmtShortDateTime(*at) : QString();
}

QString ticketCategory(const QJsonObject& ticket)
{
    return codeLabel(CodeKind::TicketCategory, asString(ticket.value(L("category"))));
}

QString ticketSubtitle(const QJsonObject& ticket)
{
    return joined({ticketCategory(ticket), QString::number(asInt(ticket.value(L("message_count")))) + L(" ✉"),
                   ticketDate(ticket)});
}

}  // namespace orvo::billing
