/*
 * Builds the paths and options of the assistant's requests and hands them to the shared ApiClient.
 * Nothing is awaited or parsed here: the caller gets the client's own task and reads the reply, or
 * meets the failure, when it awaits that task. The ordered bodies all pass through one helper.
 */
#include "screens/assistant/assistant_api.h"

#include "api/api_client.h"

#include <QUrl>

namespace orvo::assistant {

namespace {

[[nodiscard]] QCoro::Task<QJsonObject> postOrderedAtRoot(QString path, OrderedJsonObject body)
{
    RequestOptions options;
    // Sent as finished text, because a QJsonObject sorts its keys and would lose the caller's
    // order.
    options.jsonText = body.toJson();
    options.apiRoot = true;
    return ApiClient::instance().request(QStringLiteral("POST"), std::move(path), std::move(options));
}

}  // namespace

QCoro::Task<QJsonObject> fetchSessions()
{
    return ApiClient::instance().get(QStringLiteral("/chat/sessions"), std::nullopt, true);
}

QCoro::Task<QJsonObject> fetchSessionMessages(QString sessionId)
{
    // The id is the server's, but it goes into a path: it must stay one segment.
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(sessionId));
    // An id "a/b" arrives here as "a%2Fb", so its slash cannot start another segment.
    return ApiClient::instance().get(QStringLiteral("/chat/sessions/") + segment + QStringLiteral("/messages"),
                                     std::nullopt, true);
}

QCoro::Task<QJsonObject> postChatMessage(OrderedJsonObject body)
{
    return postOrderedAtRoot(QStringLiteral("/chat/message"), std::move(body));
}

QCoro::Task<QJsonObject> uploadChatFile(QString localPath)
{
    UploadOptions options;
    options.apiRoot = true;
    return ApiClient::instance().uploadFile(QStringLiteral("/chat/upload"), std::move(localPath), std::move(options));
}

QCoro::Task<QJsonObject> executeBatch(OrderedJsonObject body)
{
    return postOrderedAtRoot(QStringLiteral("/chat/execute-batch"), std::move(body));
}

QCoro::Task<QJsonObject> rejectBatch(OrderedJsonObject body)
{
    return postOrderedAtRoot(QStringLiteral("/chat/reject-batch"), std::move(body));
}

}  // namespace orvo::assistant
