/*
 * Maps the PBX account, number and rule operations to REST paths and verbs on the shared
 * ApiClient. Each call returns the client's JSON answer as it came, and dataObject() takes the
 * "data" part out of such an answer. Failures pass to the caller as exceptions, except that
 * assignNumber() first tries a second verb.
 */
#include "screens/telephony/pbx_accounts_api.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "api/call_failure.h"

#include <QJsonArray>

#define L QStringLiteral

namespace orvo::pbx_api {

namespace {

const QString kAccounts = L("/pbx-accounts");
// Rules live below the accounts path but belong to no single account, so their paths carry no
// account id.
const QString kRules = L("/pbx-accounts/rules");

// `tail` must bring its own leading slash: accountPath(7, "/numbers") gives
// "/pbx-accounts/7/numbers".
QString accountPath(qint64 id, const QString& tail = QString())
{
    return kAccounts + L("/") + QString::number(id) + tail;
}

// numberPath(7, 12) gives "/pbx-accounts/7/numbers/12".
QString numberPath(qint64 accountId, qint64 numberId)
{
    return accountPath(accountId, L("/numbers/") + QString::number(numberId));
}

QString rulePath(qint64 id) { return kRules + L("/") + QString::number(id); }

}  // namespace


// Yields an empty object when "data" is missing or is not an object, so callers can read from it
// without checking first.
QJsonObject dataObject(const QJsonObject& envelope) { return envelope.value(L("data")).toObject(); }

QCoro::Task<QJsonObject> accounts()
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().get(kAccounts);
    co_return co_await std::move(call);
}

QCoro::Task<QJsonObject> rules()
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().get(kRules);
    co_return co_await std::move(call);
}

QCoro::Task<QJsonObject> account(qint64 id)
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().get(accountPath(id));
    co_return co_await std::move(call);
}

// With an id the account is replaced by PUT, without one it is created by POST. Only the chosen
// branch runs, so the body is moved once.
QCoro::Task<QJsonObject> saveAccount(std::optional<qint64> id, OrderedJsonObject body)
{
    QCoro::Task<QJsonObject> call = id ? ApiClient::instance().put(accountPath(*id), std::move(body))
                                       : ApiClient::instance().post(kAccounts, std::move(body));
    co_return co_await std::move(call);
}

QCoro::Task<QJsonObject> deleteAccount(qint64 id)
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().del(accountPath(id));
    co_return co_await std::move(call);
}

QCoro::Task<QJsonObject> regenerateSecret(qint64 id)
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().post(accountPath(id, L("/regenerate-secret")));
    co_return co_await std::move(call);
}

QCoro::Task<QJsonObject> addNumber(qint64 accountId, OrderedJsonObject body)
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().post(accountPath(accountId, L("/numbers")), std::move(body));
    co_return co_await std::move(call);
}

// Without a user the body carries an explicit null, which detaches the operator; leaving the key
// out would not say so.
QCoro::Task<QJsonObject> assignNumber(qint64 accountId, qint64 numberId, std::optional<qint64> userId)
{
    const QString path = numberPath(accountId, numberId);
    const QJsonValue user = userId ? QJsonValue(*userId) : QJsonValue(QJsonValue::Null);
    const QJsonObject body{{L("assigned_user_id"), user}};
    // The retry waits until after the try block because C++ does not allow co_await inside a catch
    // handler. The flag, rather than an empty `answer`, marks success, since a successful answer
    // may itself be empty.
    bool patched = false;
    QJsonObject answer;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().patch(path, body);
        answer = co_await std::move(call);
        patched = true;
    } catch (const ApiException&) {
        // Some servers take the change only as PUT; only that answer's failure is the user's.
    }
    if (patched)
        co_return answer;
    OrderedJsonObject again;
    again.insert(L("assigned_user_id"), user);
    // Sends the same value to the same path; an exception from here reaches the caller.
    QCoro::Task<QJsonObject> retry = ApiClient::instance().put(path, std::move(again));
    co_return co_await std::move(retry);
}

QCoro::Task<QJsonObject> deleteNumber(qint64 accountId, qint64 numberId)
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().del(numberPath(accountId, numberId));
    co_return co_await std::move(call);
}

// Same choice as in saveAccount(): PUT to the rule's own path with an id, POST to the collection
// without.
QCoro::Task<QJsonObject> saveRule(std::optional<qint64> id, OrderedJsonObject body)
{
    QCoro::Task<QJsonObject> call = id ? ApiClient::instance().put(rulePath(*id), std::move(body))
                                       : ApiClient::instance().post(kRules, std::move(body));
    co_return co_await std::move(call);
}

QCoro::Task<QJsonObject> deleteRule(qint64 id)
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().del(rulePath(id));
    co_return co_await std::move(call);
}

}  // namespace orvo::pbx_api
