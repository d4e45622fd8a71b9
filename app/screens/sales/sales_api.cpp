/*
 * Builds the paths of the sales records, sends the calls through the shared ApiClient and waits
 * for the answers. Single records, saves and refunds return the whole answer, while the list calls
 * return just its rows. Failures pass through to the caller, except in latestSalesRecords(), which
 * turns them into an empty optional.
 */
#include "screens/sales/sales_api.h"

#include "api/api_client.h"
#include "models/paged.h"

#include <QJsonArray>

namespace orvo {

QString salesRecordsPath(const QString& segment)
{
    return QStringLiteral("/customer-interactions/") + segment;
}

// Segment "orders" with id 12 gives "/customer-interactions/orders/12".
QString salesRecordPath(const QString& segment, qint64 id)
{
    return salesRecordsPath(segment) + QLatin1Char('/') + QString::number(id);
}

// The segment is taken by value, as in the other coroutines here, so it stays valid in the
// coroutine while the answer is awaited.
QCoro::Task<QJsonObject> fetchSalesRecord(QString segment, qint64 id)
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().get(salesRecordPath(segment, id));
    QJsonObject answer = co_await std::move(call);
    co_return answer;
}

QCoro::Task<QList<QJsonObject>> fetchUnconvertedRequests()
{
    // The server does the filtering; the rows are not checked again here.
    const std::optional<QueryMap> query =
        QueryMap{{QStringLiteral("limit"), QStringLiteral("1000")}, {QStringLiteral("is_converted"), QStringLiteral("0")}};
    QCoro::Task<QJsonObject> call = ApiClient::instance().get(salesRecordsPath(QStringLiteral("requests")), query);
    const QJsonObject answer = co_await std::move(call);
    co_return readPagedRows(answer).items;
}

QCoro::Task<QList<QJsonObject>> fetchSalesRecords(QString segment, QueryMap query)
{
    const std::optional<QueryMap> sent = std::move(query);
    QCoro::Task<QJsonObject> call = ApiClient::instance().get(salesRecordsPath(segment), sent);
    const QJsonObject answer = co_await std::move(call);
    QList<QJsonObject> rows;
    // A missing "data", or one that is not a list, reads as an empty array and so gives no rows.
    const QJsonArray data = answer.value(QStringLiteral("data")).toArray();
    for (const QJsonValue& row : data) {
        if (row.isObject())
            rows.append(row.toObject());
    }
    co_return rows;
}

QCoro::Task<std::optional<QList<QJsonObject>>> latestSalesRecords(LoadTicket ticket, QString segment, QueryMap query)
{
    QList<QJsonObject> rows;
    try {
        QCoro::Task<QList<QJsonObject>> load = fetchSalesRecords(std::move(segment), std::move(query));
        rows = co_await std::move(load);
    } catch (...) {
        co_return std::nullopt;
    }
    // Checked after the wait, because a newer load may have started meanwhile. An empty list is
    // still a valid answer and differs from nothing.
    if (!ticket)
        co_return std::nullopt;
    co_return rows;
}

QCoro::Task<QJsonObject> refundPayment(qint64 paymentId, QJsonObject body)
{
    const std::optional<QJsonValue> sent = QJsonValue(body);
    // Payment 7 gives "/customer-interactions/transactions/7/refund".
    const QString path = salesRecordPath(QStringLiteral("transactions"), paymentId) + QStringLiteral("/refund");
    QCoro::Task<QJsonObject> call = ApiClient::instance().post(path, sent);
    QJsonObject answer = co_await std::move(call);
    co_return answer;
}

QCoro::Task<QJsonObject> saveSalesRecord(QString segment, std::optional<qint64> id, QJsonObject body)
{
    const std::optional<QJsonValue> sent = QJsonValue(body);
    // The presence of an id decides, not its value: an id of 0 would still be sent as PUT.
    QCoro::Task<QJsonObject> call = id ? ApiClient::instance().put(salesRecordPath(segment, *id), sent)
                                       : ApiClient::instance().post(salesRecordsPath(segment), sent);
    QJsonObject answer = co_await std::move(call);
    co_return answer;
}

}  // namespace orvo
