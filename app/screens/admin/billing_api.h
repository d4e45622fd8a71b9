#pragma once
// The server calls of the company's account with the service: the account record, the plans, a
// plan change, the cancellation and a card's removal. Every failure is ApiException.
#include <QCoroTask>
#include <QJsonObject>
#include <QString>

namespace orvo::billing_api {

// GET "/billing/me": the whole answer (its parts lie beside "success").
[[nodiscard]] QCoro::Task<QJsonObject> account();
// GET "/billing/plans": the whole answer (billing::readPlans reads it).
[[nodiscard]] QCoro::Task<QJsonObject> plans();
[[nodiscard]] QCoro::Task<QJsonObject> changePlan(QString planKey);
// `reason` as given (the caller trims it).
[[nodiscard]] QCoro::Task<QJsonObject> cancelSubscription(QString reason, bool immediate);
[[nodiscard]] QCoro::Task<QJsonObject> removeCard(qint64 id);

}  // namespace orvo::billing_api
