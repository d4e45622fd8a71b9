#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace orvo {

// The statuses a company configured for one kind of record ("request", "order", "delivery",
// "transaction"): the objects of the answer's "data" list, in the server's order, each with "id",
// "status_name" and "color". Any failure gives an empty list and is shown nowhere: the callers
// fall back to the built-in statuses.
[[nodiscard]] QCoro::Task<QList<QJsonObject>> loadEntityStatuses(QString entityType);

}  // namespace orvo
