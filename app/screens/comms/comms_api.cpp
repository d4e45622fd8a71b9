/*
 * Wraps the team chat's HTTP calls: each request function builds a path and, where needed, a query
 * or JSON body, and returns the API client's task for the caller to await. Failures surface as
 * exceptions when that task is awaited. refusalOf() turns an ApiException into a value, and
 * acceptedFor() builds on it for callers that may be destroyed before the answer comes.
 */
#include "screens/comms/comms_api.h"

#include "api/api_client.h"
#include "api/api_exception.h"

#include <QJsonArray>
#include <QPointer>

namespace orvo::comms_api {

namespace {

// The tail is appended as it stands, so it must be empty or bring its own slash: id 7 with "/read"
// gives "/team-chat/conversations/7/read".
QString conversationPath(qint64 id, const char* tail)
{
    return QStringLiteral("/team-chat/conversations/") + QString::number(id) + QLatin1String(tail);
}

QString messagePath(qint64 id, const char* tail = "")
{
    return QStringLiteral("/team-chat/messages/") + QString::number(id) + QLatin1String(tail);
}

}  // namespace

QCoro::Task<QJsonObject> chatConversations()
{
    return ApiClient::instance().get(QStringLiteral("/team-chat/conversations"));
}

QCoro::Task<QJsonObject> chatUsers()
{
    return ApiClient::instance().get(QStringLiteral("/team-chat/users"));
}

QCoro::Task<QJsonObject> chatMessages(qint64 conversationId, std::optional<qint64> beforeId)
{
    // Without beforeId the query stays unset and no before_id is sent.
    std::optional<QueryMap> query;
    if (beforeId)
        query = QueryMap{{QStringLiteral("before_id"), QString::number(*beforeId)}};
    return ApiClient::instance().get(conversationPath(conversationId, "/messages"), std::move(query));
}

QCoro::Task<QJsonObject> markChatRead(qint64 conversationId, qint64 upToMessageId)
{
    const QJsonObject body{{QStringLiteral("up_to_message_id"), upToMessageId}};
    return ApiClient::instance().post(conversationPath(conversationId, "/read"), body);
}

// Drops the answer's content and keeps only whether it was refused: the error text, or nothing on
// success. Exceptions other than ApiException pass through to the caller.
QCoro::Task<std::optional<QString>> refusalOf(QCoro::Task<QJsonObject> call)
{
    try {
        co_await std::move(call);
    } catch (const ApiException& e) {
        co_return e.error();
    }
    co_return std::nullopt;
}

QCoro::Task<bool> acceptedFor(QObject* owner, QCoro::Task<QJsonObject> call, std::function<void(const QString&)> tell)
{
    // Taken before the first wait, so that it can notice the owner's destruction during the call.
    // A null owner counts as gone from the start.
    const QPointer<QObject> alive(owner);
    QCoro::Task<std::optional<QString>> checked = refusalOf(std::move(call));
    const std::optional<QString> refusal = co_await std::move(checked);
    // False here does not mean the server refused: the request may have succeeded, but with the
    // owner gone `tell` must not run, as it may use the owner.
    if (!alive)
        co_return false;
    if (refusal && tell)
        tell(*refusal);
    co_return !refusal;
}

QCoro::Task<QJsonObject> sendChatMessage(qint64 conversationId, OrderedJsonObject body)
{
    return ApiClient::instance().post(conversationPath(conversationId, "/messages"), std::move(body));
}

QCoro::Task<QJsonObject> editChatMessage(qint64 messageId, QString body)
{
    const QJsonObject json{{QStringLiteral("body"), body}};
    return ApiClient::instance().put(messagePath(messageId), json);
}

QCoro::Task<QJsonObject> deleteChatMessage(qint64 messageId)
{
    return ApiClient::instance().del(messagePath(messageId));
}

QCoro::Task<QJsonObject> toggleChatReaction(qint64 messageId, QString emoji)
{
    const QJsonObject json{{QStringLiteral("emoji"), emoji}};
    return ApiClient::instance().post(messagePath(messageId, "/react"), json);
}

QCoro::Task<QJsonObject> createChatConversation(OrderedJsonObject body)
{
    return ApiClient::instance().post(QStringLiteral("/team-chat/conversations"), std::move(body));
}

QCoro::Task<QJsonObject> updateChatConversation(qint64 conversationId, QJsonObject body)
{
    // The empty tail addresses the conversation itself. leaveChatConversation() uses the same
    // path, and only the HTTP method tells the two apart.
    return ApiClient::instance().put(conversationPath(conversationId, ""), body);
}

QCoro::Task<QJsonObject> addChatMembers(qint64 conversationId, QList<qint64> userIds)
{
    // The ids keep their order and duplicates, and an empty list is still sent, as an empty array.
    QJsonArray ids;
    for (const qint64 id : userIds)
        ids.append(id);
    const QJsonObject json{{QStringLiteral("user_ids"), ids}};
    return ApiClient::instance().post(conversationPath(conversationId, "/members"), json);
}

QCoro::Task<QJsonObject> removeChatMember(qint64 conversationId, qint64 userId)
{
    // The user id goes into the path, not a body: user 3 in conversation 7 gives
    // "/team-chat/conversations/7/members/3".
    return ApiClient::instance().del(conversationPath(conversationId, "/members/") + QString::number(userId));
}

QCoro::Task<QJsonObject> leaveChatConversation(qint64 conversationId)
{
    return ApiClient::instance().del(conversationPath(conversationId, ""));
}

}  // namespace orvo::comms_api
