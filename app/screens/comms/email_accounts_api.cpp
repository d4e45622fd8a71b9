/*
 * Builds the paths of the mailbox and rule endpoints, sends the requests through ApiClient and
 * takes out of each answer the part its caller needs. Both lists pass through objectList, which
 * keeps an empty list apart from an answer it cannot read, while saves and deletes hand the whole
 * answer back. Nothing is caught here, so an exception from a call reaches whoever awaits the
 * task.
 */
#include "screens/comms/email_accounts_api.h"

#include "api/api_client.h"

#include <QJsonArray>

#define L QStringLiteral

namespace orvo::email_accounts_api {

namespace {

// The tail is appended as it stands and must bring its own slash: id 7 with "/test" gives
// "/email-accounts/7/test".
QString accountPath(qint64 id, const QString& tail = QString())
{
    return L("/email-accounts/") + QString::number(id) + tail;
}

QString rulePath(qint64 id) { return L("/email/rules/") + QString::number(id); }

}  // namespace

std::optional<QList<QJsonObject>> objectList(const QJsonObject& envelope)
{
    const QJsonValue data = envelope.value(L("data"));
    // A missing or null "data" is a valid answer with no rows, so it must not fall into the array
    // check below, which would report it as unreadable.
    if (data.isUndefined() || data.isNull())
        return QList<QJsonObject>{};
    if (!data.isArray())
        return std::nullopt;
    QList<QJsonObject> rows;
    for (const QJsonValue& item : data.toArray()) {
        // One bad element rejects the whole list; skipping it would pass off a partial list as
        // complete.
        if (!item.isObject())
            return std::nullopt;
        rows.append(item.toObject());
    }
    return rows;
}

QCoro::Task<std::optional<QList<QJsonObject>>> accounts()
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().get(L("/email-accounts"));
    const QJsonObject envelope = co_await std::move(call);
    co_return objectList(envelope);
}

// The row is taken by value so that it lives in the coroutine and is still there for the fallback
// after the await.
QCoro::Task<QJsonObject> account(qint64 id, QJsonObject row)
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().get(accountPath(id));
    const QJsonObject envelope = co_await std::move(call);
    const QJsonValue data = envelope.value(L("data"));
    co_return data.isObject() ? data.toObject() : row;
}

QCoro::Task<QJsonObject> saveAccount(std::optional<qint64> id, OrderedJsonObject body)
{
    // The body is moved in both branches, but just one of them runs.
    QCoro::Task<QJsonObject> call = id ? ApiClient::instance().put(accountPath(*id), std::move(body))
                                       : ApiClient::instance().post(L("/email-accounts"), std::move(body));
    co_return co_await std::move(call);
}

QCoro::Task<QJsonObject> testAccount(qint64 id)
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().post(accountPath(id, L("/test")));
    const QJsonObject envelope = co_await std::move(call);
    co_return envelope.value(L("data")).toObject();
}

QCoro::Task<QJsonObject> deleteAccount(qint64 id)
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().del(accountPath(id));
    co_return co_await std::move(call);
}

QCoro::Task<std::optional<QList<QJsonObject>>> rules(qint64 accountId)
{
    const QueryMap query{{L("account_id"), QString::number(accountId)}};
    QCoro::Task<QJsonObject> call = ApiClient::instance().get(L("/email/rules"), query);
    const QJsonObject envelope = co_await std::move(call);
    co_return objectList(envelope);
}

QCoro::Task<QJsonObject> saveRule(std::optional<qint64> id, OrderedJsonObject body)
{
    QCoro::Task<QJsonObject> call = id ? ApiClient::instance().put(rulePath(*id), std::move(body))
                                       : ApiClient::instance().post(L("/email/rules"), std::move(body));
    co_return co_await std::move(call);
}

QCoro::Task<QJsonObject> deleteRule(qint64 id)
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().del(rulePath(id));
    co_return co_await std::move(call);
}

}  // namespace orvo::email_accounts_api
