/*
 * Asks the server for one entity type's statuses in a coroutine that suspends until the answer
 * comes, and turns a std::exception thrown on the way into an empty list.
 */
#include "state/entity_statuses.h"

#include "api/api_client.h"

#include <QJsonArray>

#include <exception>

namespace orvo {

QCoro::Task<QList<QJsonObject>> loadEntityStatuses(QString entityType)
{
    const std::optional<QueryMap> query = QueryMap{{QStringLiteral("entity_type"), entityType}};
    const QString path = QStringLiteral("/customer-interactions/statuses");
    QList<QJsonObject> statuses;
    try {
        auto request = ApiClient::instance().get(path, query);
        const QJsonObject envelope = co_await std::move(request);
        const QJsonArray rows = envelope.value(QStringLiteral("data")).toArray();
        // A missing "data" gives an empty array, so the loop does nothing; entries that are not
        // objects are skipped.
        for (const QJsonValue& row : rows) {
            if (row.isObject())
                statuses.append(row.toObject());
        }
    } catch (const std::exception&) {
        statuses.clear();
    }
    co_return statuses;
}

}  // namespace orvo
