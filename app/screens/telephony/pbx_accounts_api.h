#pragma once

// The server calls of the PBX administration: the accounts and their AI rules, one account with
// its numbers, the account and rule writes, the webhook secret's renewal and the numbers' writes.
// Every failure is ApiException; its text never holds the secret or the auth key.

#include "utils/ordered_json.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvo::pbx_api {


// The envelope's "data" object; empty when absent.
QJsonObject dataObject(const QJsonObject& envelope);

[[nodiscard]] QCoro::Task<QJsonObject> accounts();
[[nodiscard]] QCoro::Task<QJsonObject> rules();
// One account with its "numbers" (the envelope).
[[nodiscard]] QCoro::Task<QJsonObject> account(qint64 id);
// POST for a new account (no id), PUT for an edited one.
[[nodiscard]] QCoro::Task<QJsonObject> saveAccount(std::optional<qint64> id, OrderedJsonObject body);
[[nodiscard]] QCoro::Task<QJsonObject> deleteAccount(qint64 id);
// The envelope; the new secret is its top-level "webhook_secret".
[[nodiscard]] QCoro::Task<QJsonObject> regenerateSecret(qint64 id);

[[nodiscard]] QCoro::Task<QJsonObject> addNumber(qint64 accountId, OrderedJsonObject body);
// PATCH; a refused or failed PATCH is sent once more as PUT, whose failure is the one thrown.
[[nodiscard]] QCoro::Task<QJsonObject> assignNumber(qint64 accountId, qint64 numberId, std::optional<qint64> userId);
[[nodiscard]] QCoro::Task<QJsonObject> deleteNumber(qint64 accountId, qint64 numberId);

[[nodiscard]] QCoro::Task<QJsonObject> saveRule(std::optional<qint64> id, OrderedJsonObject body);
[[nodiscard]] QCoro::Task<QJsonObject> deleteRule(qint64 id);

}  // namespace orvo::pbx_api
