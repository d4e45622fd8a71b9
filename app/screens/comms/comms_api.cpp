#include "screens/comms/comms_api.h"

#include "api/api_client.h"

namespace orvo::comms_api {

namespace {

QString conversationPath(qint64 id, const char* tail)
{
    return QStringLiteral("/team-chat/conversations/") + QString::number(id) + QLatin1String(tail);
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

}  // namespace orvo::comms_api
