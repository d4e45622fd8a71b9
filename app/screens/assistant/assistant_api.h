#pragma once

// The assistant's server calls. They all lie under the interface root without the version
// segment ("/api/chat/..."); failures arrive as ApiException.

#include "utils/ordered_json.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

namespace orvo::assistant {

// GET "/chat/sessions": the saved conversations under "sessions".
[[nodiscard]] QCoro::Task<QJsonObject> fetchSessions();
// GET "/chat/sessions/{id}/messages": the stored messages under "messages".
[[nodiscard]] QCoro::Task<QJsonObject> fetchSessionMessages(QString sessionId);
// POST "/chat/message" with the body's keys in the order they were added.
[[nodiscard]] QCoro::Task<QJsonObject> postChatMessage(OrderedJsonObject body);
// POST "/chat/upload": the local file as the multipart field "file".
[[nodiscard]] QCoro::Task<QJsonObject> uploadChatFile(QString localPath);
// POST "/chat/execute-batch" and "/chat/reject-batch".
[[nodiscard]] QCoro::Task<QJsonObject> executeBatch(OrderedJsonObject body);
[[nodiscard]] QCoro::Task<QJsonObject> rejectBatch(OrderedJsonObject body);

}  // namespace orvo::assistant
