#pragma once

// How the sales records area writes stored values: coded values through their translation
// families, quantities, dates of read-only views.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace orvo {

// The translation of `key`; `fallback` when no table has a text for it.
QString trOr(const QString& key, const QString& fallback);

// A stored code ("service_visit") through its translation family ("recf.dt."): "—" when the code
// is empty, the code itself as stored when the family has no text for it.
QString codedText(const QString& prefix, const QString& code);

// A quantity read as a number (a numeric text too; 0 otherwise): whole numbers without a
// fraction ("2", not "2.0"), others in the shortest decimal form ("2.5").
QString quantityText(const QJsonValue& value);

// A stored date or date-time as the current language's date, in local time; "—" when it is
// absent or does not read as a date.
QString dateOrDash(const QJsonValue& value);

// A record's customer: its "customer_name" when present, else "customer_first_name" and
// "customer_last_name" joined ("—" when both are empty).
QString customerNameOf(const QJsonObject& record);

// A stored value's text, "—" when it is absent or null.
QString textOrDash(const QJsonValue& value);

}  // namespace orvo
