#pragma once
// The server calls of the mailbox administration: the accounts, one account for editing, their
// writes and connection test, and each mailbox's AI rules. Every failure is ApiException.
#include "utils/ordered_json.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvo::email_accounts_api {

// "data" as a list of objects; none when it is missing. An answer whose "data" is not a list, or
// holds an element that is not an object, gives nothing (the caller keeps what it shows).
std::optional<QList<QJsonObject>> objectList(const QJsonObject& envelope);

[[nodiscard]] QCoro::Task<std::optional<QList<QJsonObject>>> accounts();
// The account's own record: "data", else `row` when the answer has none.
[[nodiscard]] QCoro::Task<QJsonObject> account(qint64 id, QJsonObject row);
// POST for a new account (no id), PUT for an edited one.
[[nodiscard]] QCoro::Task<QJsonObject> saveAccount(std::optional<qint64> id, OrderedJsonObject body);
// The test's "data" ("imap" and "smtp"); the empty object without it.
[[nodiscard]] QCoro::Task<QJsonObject> testAccount(qint64 id);
[[nodiscard]] QCoro::Task<QJsonObject> deleteAccount(qint64 id);

[[nodiscard]] QCoro::Task<std::optional<QList<QJsonObject>>> rules(qint64 accountId);
[[nodiscard]] QCoro::Task<QJsonObject> saveRule(std::optional<qint64> id, OrderedJsonObject body);
[[nodiscard]] QCoro::Task<QJsonObject> deleteRule(qint64 id);

}  // namespace orvo::email_accounts_api
