#pragma once
// What the account pages show, read tolerantly from the server's records: the subscription with
// its fallbacks to the company record, the saved cards, the plans offered, and the texts of the
// invoice and support-ticket rows.
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvo::billing {

struct Card {
    qint64 id = 0;
    QString title;     // brand, " •••• ", the last four digits
    QString subtitle;  // holder and expiry month/year, the non-empty ones joined by " · "
    bool isDefault = false;
};

struct Account {
    QString planName;  // the display name, else the plan key, else "—"
    QString status;    // the subscription's, else the company's, else "trial"
    QString price;     // the price as money, " / " and the billing cycle
    std::optional<QDateTime> trialEnds;  // the subscription's, else the company's
    QList<Card> cards;

    // `answer` is the whole answer of the account record.
    static Account read(const QJsonObject& answer);
};

struct Plan {
    QString name;
    QString price;  // as Account::price
    QString key;    // empty: choosing the plan changes nothing
};

// The plans under "data", else under "plans"; objects only, in order.
QList<Plan> readPlans(const QJsonObject& answer);

// An invoice's period: both dates in the short form joined by " – "; empty unless both read.
QString invoicePeriod(const QJsonObject& invoice);
// Its narrow row's line: the period and the description, the non-empty ones joined.
QString invoiceSubtitle(const QJsonObject& invoice);
// A ticket's date: "last_message_at", or "created_at" when that is missing or null, in the short
// date-and-time form; empty when it does not read.
QString ticketDate(const QJsonObject& ticket);
// A ticket's category in words (a category the app does not know as sent).
QString ticketCategory(const QJsonObject& ticket);
// Its narrow row's line: the category, the message count and " ✉", the date, the non-empty ones
// joined.
QString ticketSubtitle(const QJsonObject& ticket);

}  // namespace orvo::billing
