/*
 * Turns the locations page's requests into calls of the shared ApiClient. locations() is a
 * coroutine that waits for the answer and parses it into items; the other functions pass on the
 * client's task as it is, so their caller awaits the JSON answer itself.
 */
#include "screens/admin/locations_api.h"

#include "api/api_client.h"
#include "models/paged.h"

namespace orvo::locations_api {

namespace {

const QString kLocations = QStringLiteral("/locations");

// The tail brings its own leading slash: id 7 with "/phones/3" gives "/locations/7/phones/3", and
// without a tail "/locations/7".
QString locationPath(qint64 id, const QString& tail = QString())
{
    return kLocations + QLatin1Char('/') + QString::number(id) + tail;
}

}  // namespace

QCoro::Task<QList<LocationItem>> locations()
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().get(kLocations);
    const QJsonObject answer = co_await std::move(call);
    co_return Paged<LocationItem>::fromJson(answer, LocationItem::fromJson).items;
}

QCoro::Task<QJsonObject> createLocation(OrderedJsonObject body)
{
    return ApiClient::instance().post(kLocations, std::move(body));
}

QCoro::Task<QJsonObject> updateLocation(qint64 id, OrderedJsonObject body)
{
    return ApiClient::instance().put(locationPath(id), std::move(body));
}

QCoro::Task<QJsonObject> deleteLocation(qint64 id)
{
    return ApiClient::instance().del(locationPath(id));
}

QCoro::Task<QJsonObject> addPhone(qint64 locationId, QJsonObject body)
{
    return ApiClient::instance().post(locationPath(locationId, QStringLiteral("/phones")), QJsonValue(body));
}

QCoro::Task<QJsonObject> deletePhone(qint64 locationId, qint64 phoneId)
{
    return ApiClient::instance().del(locationPath(locationId, QStringLiteral("/phones/") + QString::number(phoneId)));
}

}  // namespace orvo::locations_api
