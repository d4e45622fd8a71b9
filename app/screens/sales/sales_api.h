#pragma once

// The server calls of the sales records area (requests, orders, deliveries, payment
// transactions), all under "/customer-interactions/". Each failure reaches the caller as
// ApiException.

#include "api/api_client.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvo {

// "/customer-interactions/" + the kind's path segment ("requests", "orders", "deliveries",
// "transactions"), and that + "/" + the id for one record.
QString salesRecordsPath(const QString& segment);
QString salesRecordPath(const QString& segment, qint64 id);

// One record: the whole answer envelope (the record is its "data").
[[nodiscard]] QCoro::Task<QJsonObject> fetchSalesRecord(QString segment, qint64 id);

// The requests an order can still be linked to: at most 1000 unconverted ones, in the server's
// order, read by the one paged-answer rule (readPagedRows: none when "data" is absent; rows that
// are not a list of objects throw JsonTypeError).
[[nodiscard]] QCoro::Task<QList<QJsonObject>> fetchUnconvertedRequests();

// The records of a kind that `query` selects: the objects of the answer's "data" list in the
// server's order (anything else in the list is left out; none without a list).
[[nodiscard]] QCoro::Task<QList<QJsonObject>> fetchSalesRecords(QString segment, QueryMap query);

// The same for a form's load where only the latest answer counts: nothing when the load failed
// (whatever the failure) or `ticket` is no longer the latest when the answer arrives.
[[nodiscard]] QCoro::Task<std::optional<QList<QJsonObject>>> latestSalesRecords(LoadTicket ticket, QString segment, QueryMap query);

// Refunds part or all of the payment `paymentId`: POST ".../transactions/<id>/refund" with
// {"amount", "reason", "notes"}.
[[nodiscard]] QCoro::Task<QJsonObject> refundPayment(qint64 paymentId, QJsonObject body);

// Creates a record (POST, no id) or replaces an edited one (PUT on its id); the answer's
// envelope, which the forms do not read.
[[nodiscard]] QCoro::Task<QJsonObject> saveSalesRecord(QString segment, std::optional<qint64> id, QJsonObject body);

}  // namespace orvo
