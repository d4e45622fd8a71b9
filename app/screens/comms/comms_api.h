#pragma once

// The server calls of the communication pages. Each gives the whole answer (the envelope) or
// throws ApiException.

#include "utils/ordered_json.h"

#include <QCoroTask>
#include <QJsonObject>

#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace orvo::comms_api {

// Team chat: the user's conversations, the team, the newest page of a conversation's messages
// (or the page before the message `beforeId`), and the read mark up to a message.
[[nodiscard]] QCoro::Task<QJsonObject> chatConversations();
[[nodiscard]] QCoro::Task<QJsonObject> chatUsers();
[[nodiscard]] QCoro::Task<QJsonObject> chatMessages(qint64 conversationId, std::optional<qint64> beforeId = std::nullopt);
[[nodiscard]] QCoro::Task<QJsonObject> markChatRead(qint64 conversationId, qint64 upToMessageId);

// Waits for `call`: nothing when the server took it, else the refusal's message (any ApiException).
[[nodiscard]] QCoro::Task<std::optional<QString>> refusalOf(QCoro::Task<QJsonObject> call);
// The same for a state object: true when the server took it and `owner` is still there; a refusal
// goes to `tell` while `owner` is there.
[[nodiscard]] QCoro::Task<bool> acceptedFor(QObject* owner, QCoro::Task<QJsonObject> call,
                                            std::function<void(const QString&)> tell);

// Writing: a new message (its body in the order the service reads it), an edit of a message's
// text, its deletion, the user's reaction toggled, a new conversation.
[[nodiscard]] QCoro::Task<QJsonObject> sendChatMessage(qint64 conversationId, OrderedJsonObject body);
[[nodiscard]] QCoro::Task<QJsonObject> editChatMessage(qint64 messageId, QString body);
[[nodiscard]] QCoro::Task<QJsonObject> deleteChatMessage(qint64 messageId);
[[nodiscard]] QCoro::Task<QJsonObject> toggleChatReaction(qint64 messageId, QString emoji);
[[nodiscard]] QCoro::Task<QJsonObject> createChatConversation(OrderedJsonObject body);

// A conversation as its member sees it: pinned or muted (`body` holds the one flag), its members
// added or removed, and leaving it.
[[nodiscard]] QCoro::Task<QJsonObject> updateChatConversation(qint64 conversationId, QJsonObject body);
[[nodiscard]] QCoro::Task<QJsonObject> addChatMembers(qint64 conversationId, QList<qint64> userIds);
[[nodiscard]] QCoro::Task<QJsonObject> removeChatMember(qint64 conversationId, qint64 userId);
[[nodiscard]] QCoro::Task<QJsonObject> leaveChatConversation(qint64 conversationId);

}  // namespace orvo::comms_api
