/*
 * Turns campaign operations into requests on the shared ApiClient. Most calls hand back the
 * client's own task, so a failure reaches whoever awaits it; recordOr alone awaits here and falls
 * back to the caller's row.
 */
#include "screens/marketing/marketing_api.h"

#include "api/api_client.h"

#include <exception>

namespace orvo::marketing_api {

QString campaignPath(qint64 id)
{
    return kCampaigns + QLatin1Char('/') + QString::number(id);
}

// Both parameters are taken by value because the coroutine may be suspended long after the
// caller's arguments are gone.
QCoro::Task<QJsonObject> recordOr(QString path, QJsonObject row)
{
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(std::move(path));
        const QJsonObject answer = co_await std::move(call);
        const QJsonValue data = answer.value(QStringLiteral("data"));
        // Any other answer falls through to the final return, just as an exception does.
        if (data.isObject())
            co_return data.toObject();
    } catch (const std::exception&) {
        // The row from the list stands in.
    }
    co_return row;
}

QCoro::Task<QJsonObject> campaign(qint64 id)
{
    return ApiClient::instance().get(campaignPath(id));
}

QCoro::Task<QJsonObject> createCampaign(OrderedJsonObject body)
{
    return ApiClient::instance().post(kCampaigns, std::move(body));
}

QCoro::Task<QJsonObject> updateCampaign(qint64 id, OrderedJsonObject body)
{
    return ApiClient::instance().put(campaignPath(id), std::move(body));
}

QCoro::Task<QJsonObject> deleteCampaign(qint64 id)
{
    return ApiClient::instance().del(campaignPath(id));
}

}  // namespace orvo::marketing_api
