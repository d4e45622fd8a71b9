/*
 * Builds the paths and queries of the inbox's requests and sends them through the shared
 * ApiClient. The reading calls await the JSON answer and turn it into models, or into the bare
 * counters' object; the writing calls build their path and body and hand the client's own task
 * back, so their caller awaits the raw answer. Requests about one thread get their path from
 * threadPath, which keeps the encoding of ids in one place.
 */
#include "screens/comms/email_api.h"

#include "models/paged.h"

#include <QUrl>

namespace orvo::email_api {

QueryMap threadsQuery(const QString& search, std::optional<qint64> accountId)
{
    QueryMap query;
    // Typing "  invoice " sends search=invoice; blanks alone leave the key out instead of sending
    // an empty search.
    if (const QString text = search.trimmed(); !text.isEmpty())
        query.insert(QStringLiteral("search"), text);
    if (accountId)
        query.insert(QStringLiteral("account_id"), QString::number(*accountId));
    return query;
}

QString threadPath(const QString& threadId, const QString& tail)
{
    // An id "a/b c" becomes "a%2Fb%20c", so its slash can't split the path. The encoded bytes are
    // plain ASCII, which fromLatin1 takes over unchanged. `tail` is appended as it is and has to
    // bring its own leading slash.
    return QStringLiteral("/email/thread/") + QString::fromLatin1(QUrl::toPercentEncoding(threadId)) + tail;
}

QString attachmentPath(qint64 messageId, int index)
{
    return QStringLiteral("/email/message/") + QString::number(messageId) + QStringLiteral("/attachment/")
        + QString::number(index);
}

QCoro::Task<QList<EmailThread>> threads(QueryMap query)
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().get(QStringLiteral("/email/threads"), std::move(query));
    const QJsonObject answer = co_await std::move(call);
    co_return Paged<EmailThread>::fromJson(answer, EmailThread::fromJson).items;
}

QCoro::Task<QJsonObject> stats()
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().get(QStringLiteral("/email/stats"));
    const QJsonObject answer = co_await std::move(call);
    // toObject() turns a missing "data", or one that is no object, into an empty object, so
    // callers need no check.
    co_return answer.value(QStringLiteral("data")).toObject();
}

QCoro::Task<QList<EmailAccount>> accounts()
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().get(QStringLiteral("/email-accounts"));
    const QJsonObject answer = co_await std::move(call);
    co_return Paged<EmailAccount>::fromJson(answer, EmailAccount::fromJson).items;
}

QCoro::Task<QList<EmailMessage>> messages(QString threadId)
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().get(threadPath(threadId));
    const QJsonObject answer = co_await std::move(call);
    co_return Paged<EmailMessage>::fromJson(answer, EmailMessage::fromJson).items;
}

QCoro::Task<QJsonObject> linkContact(QString threadId, qint64 contactId)
{
    QJsonObject body{{QStringLiteral("contact_id"), contactId}};
    return ApiClient::instance().post(threadPath(threadId, QStringLiteral("/link-contact")), QJsonValue(body));
}

QCoro::Task<QJsonObject> reprocessAi(qint64 messageId)
{
    const QString path = QStringLiteral("/email/message/") + QString::number(messageId) + QStringLiteral("/reprocess-ai");
    return ApiClient::instance().post(path, QJsonValue(QJsonObject()));
}

QCoro::Task<QJsonObject> send(OrderedJsonObject body)
{
    return ApiClient::instance().post(QStringLiteral("/email/send"), std::move(body));
}

}  // namespace orvo::email_api
