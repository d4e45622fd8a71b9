#pragma once

// The server calls of the communication pages. Each gives the whole answer (the envelope) or
// throws ApiException.

#include <QCoroTask>
#include <QJsonObject>

#include <optional>

namespace orvo::comms_api {

// Team chat: the user's conversations, the team, the newest page of a conversation's messages
// (or the page before the message `beforeId`), and the read mark up to a message.
[[nodiscard]] QCoro::Task<QJsonObject> chatConversations();
[[nodiscard]] QCoro::Task<QJsonObject> chatUsers();
[[nodiscard]] QCoro::Task<QJsonObject> chatMessages(qint64 conversationId, std::optional<qint64> beforeId = std::nullopt);
[[nodiscard]] QCoro::Task<QJsonObject> markChatRead(qint64 conversationId, qint64 upToMessageId);

}  // namespace orvo::comms_api
