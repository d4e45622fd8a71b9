/*
 * Maps each operation on accounts and their reply rules to one request through the shared
 * ApiClient. Paths come from two small helpers, and the client's task is returned directly, so
 * failures reach whoever awaits it.
 */
#include "screens/social/social_api.h"

#include "api/api_client.h"
#include "api/list_answer.h"

#include <QJsonArray>

namespace orvo::social_api {

namespace {

const QString kAccounts = QStringLiteral("/social-accounts");
// Sits where an account id would stand; ids are numbers, so the two paths cannot collide.
const QString kRules = QStringLiteral("/social-accounts/rules");

// The tail brings its own slash: id 7 with "/credentials" gives /social-accounts/7/credentials.
QString accountPath(qint64 id, const QString& tail = QString())
{
    return kAccounts + QLatin1Char('/') + QString::number(id) + tail;
}

QString rulePath(qint64 id)
{
    return kRules + QLatin1Char('/') + QString::number(id);
}

}  // namespace

QList<QJsonObject> mapsOf(const QJsonObject& answer)
{
    return answerRows(answer);
}

QCoro::Task<QJsonObject> accounts()
{
    return ApiClient::instance().get(kAccounts);
}

QCoro::Task<QJsonObject> account(qint64 id)
{
    return ApiClient::instance().get(accountPath(id));
}

// Presence of the id decides, not its value: an id of 0 still updates by PUT, and only nullopt
// creates by POST.
QCoro::Task<QJsonObject> saveAccount(std::optional<qint64> id, OrderedJsonObject body)
{
    if (id)
        return ApiClient::instance().put(accountPath(*id), std::move(body));
    return ApiClient::instance().post(kAccounts, std::move(body));
}

QCoro::Task<QJsonObject> deleteAccount(qint64 id)
{
    return ApiClient::instance().del(accountPath(id));
}

// The slash is added here, so the action is passed bare, as "test".
QCoro::Task<QJsonObject> runAction(qint64 id, QString action)
{
    return ApiClient::instance().post(accountPath(id, QLatin1Char('/') + action));
}

QCoro::Task<QJsonObject> fullSyncFacebook(qint64 id)
{
    return ApiClient::instance().post(accountPath(id, QStringLiteral("/facebook/sync-full")));
}

QCoro::Task<QJsonObject> credentials(qint64 id)
{
    return ApiClient::instance().get(accountPath(id, QStringLiteral("/credentials")));
}

// The account travels as a query parameter; the path itself names no account.
QCoro::Task<QJsonObject> rules(qint64 accountId)
{
    QueryMap query;
    query.insert(QStringLiteral("account_id"), QString::number(accountId));
    return ApiClient::instance().get(kRules, query);
}

QCoro::Task<QJsonObject> saveRule(std::optional<qint64> id, OrderedJsonObject body)
{
    if (id)
        return ApiClient::instance().put(rulePath(*id), std::move(body));
    return ApiClient::instance().post(kRules, std::move(body));
}

QCoro::Task<QJsonObject> deleteRule(qint64 id)
{
    return ApiClient::instance().del(rulePath(id));
}

}  // namespace orvo::social_api
