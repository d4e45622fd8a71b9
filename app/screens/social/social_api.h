#pragma once
// The server calls of the channel accounts page, its account form and its AI reply rules. Every
// failure is ApiException; the answers are the whole envelopes.
#include "utils/ordered_json.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>

#include <optional>

namespace orvo::social_api {

// The map entries of an answer's "data" list (none when it is missing; other entries dropped); a
// "data" that is no list, or a list of junk, cannot be read (answerRows).
QList<QJsonObject> mapsOf(const QJsonObject& answer);

[[nodiscard]] QCoro::Task<QJsonObject> accounts();
[[nodiscard]] QCoro::Task<QJsonObject> account(qint64 id);
[[nodiscard]] QCoro::Task<QJsonObject> saveAccount(std::optional<qint64> id, OrderedJsonObject body);
[[nodiscard]] QCoro::Task<QJsonObject> deleteAccount(qint64 id);
// "test" or "sync".
[[nodiscard]] QCoro::Task<QJsonObject> runAction(qint64 id, QString action);
[[nodiscard]] QCoro::Task<QJsonObject> fullSyncFacebook(qint64 id);
[[nodiscard]] QCoro::Task<QJsonObject> credentials(qint64 id);

[[nodiscard]] QCoro::Task<QJsonObject> rules(qint64 accountId);
[[nodiscard]] QCoro::Task<QJsonObject> saveRule(std::optional<qint64> id, OrderedJsonObject body);
[[nodiscard]] QCoro::Task<QJsonObject> deleteRule(qint64 id);

}  // namespace orvo::social_api
