/*
 * Gives each server operation on customer actions a function of its own over the shared ApiClient,
 * all under the path in kActions. Calls for a single action build their address with actionPath.
 * The list is parsed into ScheduledAction values and sendActionRead swallows a refusal; the others
 * hand the client's task straight back, so the caller has to await it and deal with errors.
 */
#include "screens/tasks/tasks_api.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "api/list_answer.h"

#include <QJsonArray>

namespace orvo::tasks_api {

namespace {

const QString kActions = QStringLiteral("/customer-interactions/communications");

QString actionPath(qint64 id, const QString& tail = QString())
{
    // With id 7 and the tail "/read" this gives "/customer-interactions/communications/7/read";
    // without a tail it names the action itself.
    return kActions + QLatin1Char('/') + QString::number(id) + tail;
}

}  // namespace

QCoro::Task<QList<ScheduledAction>> scheduledActions()
{
    const QueryMap query{{QStringLiteral("type"), QStringLiteral("scheduled_action")}};
    QCoro::Task<QJsonObject> call = ApiClient::instance().get(kActions, query);
    const QJsonObject answer = co_await std::move(call);
    QList<ScheduledAction> rows;
    for (const QJsonObject& row : answerRows(answer))
        rows.append(ScheduledAction::fromJson(row));
    co_return rows;
}

QCoro::Task<QJsonObject> markActionRead(qint64 id)
{
    return ApiClient::instance().put(actionPath(id, QStringLiteral("/read")));
}

QCoro::Task<> sendActionRead(qint64 id)
{
    // Only ApiException is swallowed; any other exception still reaches whoever awaits this task.
    try {
        QCoro::Task<QJsonObject> call = markActionRead(id);
        co_await std::move(call);
    } catch (const ApiException&) {
        // The mark stays on the screen; the next load shows what the server kept.
    }
}

QCoro::Task<QJsonObject> setActionStatus(qint64 id, QString status)
{
    const QJsonObject body{{QStringLiteral("status"), status}};
    return ApiClient::instance().put(actionPath(id, QStringLiteral("/status")), body);
}

QCoro::Task<QJsonObject> deleteAction(qint64 id)
{
    return ApiClient::instance().del(actionPath(id));
}

QCoro::Task<QJsonObject> createAction(OrderedJsonObject body)
{
    return ApiClient::instance().post(kActions, std::move(body));
}

QCoro::Task<QJsonObject> updateAction(qint64 id, OrderedJsonObject body)
{
    return ApiClient::instance().put(actionPath(id), std::move(body));
}

}  // namespace orvo::tasks_api
