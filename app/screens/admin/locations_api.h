#pragma once
// The server calls of the locations page: the list, a location's create, change and delete, and
// the phones added to or removed from a stored location. Every failure is ApiException.
#include "models/team.h"
#include "utils/ordered_json.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>

namespace orvo::locations_api {

// GET "/locations": the locations under "data" (none when it is missing or null). A "data" or
// a phone list of another shape throws JsonTypeError.
[[nodiscard]] QCoro::Task<QList<LocationItem>> locations();
[[nodiscard]] QCoro::Task<QJsonObject> createLocation(OrderedJsonObject body);
[[nodiscard]] QCoro::Task<QJsonObject> updateLocation(qint64 id, OrderedJsonObject body);
[[nodiscard]] QCoro::Task<QJsonObject> deleteLocation(qint64 id);
[[nodiscard]] QCoro::Task<QJsonObject> addPhone(qint64 locationId, QJsonObject body);
[[nodiscard]] QCoro::Task<QJsonObject> deletePhone(qint64 locationId, qint64 phoneId);

}  // namespace orvo::locations_api
