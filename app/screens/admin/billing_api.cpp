/*
 * Turns each billing action into one request on the shared ApiClient and returns the client's task
 * unchanged, so no argument is checked and no answer is read or kept here.
 */
#include "screens/admin/billing_api.h"

#include "api/api_client.h"

namespace orvo::billing_api {

QCoro::Task<QJsonObject> account()
{
    return ApiClient::instance().get(QStringLiteral("/billing/me"));
}

QCoro::Task<QJsonObject> plans()
{
    return ApiClient::instance().get(QStringLiteral("/billing/plans"));
}

QCoro::Task<QJsonObject> changePlan(QString planKey)
{
    const QJsonObject body{{QStringLiteral("plan_key"), planKey}};
    return ApiClient::instance().post(QStringLiteral("/subscription/change-plan"), QJsonValue(body));
}

// Both fields are sent in every case, an empty reason and a false `immediate` included.
QCoro::Task<QJsonObject> cancelSubscription(QString reason, bool immediate)
{
    const QJsonObject body{{QStringLiteral("reason"), reason}, {QStringLiteral("immediate"), immediate}};
    return ApiClient::instance().post(QStringLiteral("/subscription/cancel"), QJsonValue(body));
}

QCoro::Task<QJsonObject> removeCard(qint64 id)
{
    // The id travels in the path as plain decimal digits; there is no body.
    return ApiClient::instance().del(QStringLiteral("/billing/payment-methods/") + QString::number(id));
}

}  // namespace orvo::billing_api
