#pragma once

// The server calls of the customer actions: the one list, the read mark, the status, removal,
// and the create and edit bodies (sent with their members in the order they were built).

#include "models/tasks.h"
#include "utils/ordered_json.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>

namespace orvo::tasks_api {

[[nodiscard]] QCoro::Task<QList<ScheduledAction>> scheduledActions();
[[nodiscard]] QCoro::Task<QJsonObject> markActionRead(qint64 id);
// markActionRead for a mark already shown, so a refusal is not reported.
[[nodiscard]] QCoro::Task<> sendActionRead(qint64 id);
[[nodiscard]] QCoro::Task<QJsonObject> setActionStatus(qint64 id, QString status);
[[nodiscard]] QCoro::Task<QJsonObject> deleteAction(qint64 id);
[[nodiscard]] QCoro::Task<QJsonObject> createAction(OrderedJsonObject body);
[[nodiscard]] QCoro::Task<QJsonObject> updateAction(qint64 id, OrderedJsonObject body);

}  // namespace orvo::tasks_api
