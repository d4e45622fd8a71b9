#pragma once
// The server calls of the e-mail inbox: the thread list and its counters, the mailboxes, one
// thread's messages, linking a thread to a contact, a new AI look at a message, an attachment's
// address and sending. Every failure is ApiException.
#include "api/api_client.h"
#include "models/email.h"
#include "utils/ordered_json.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvo::email_api {

// The query of the thread list: "search" only when the trimmed text holds anything,
// "account_id" only with a mailbox filter.
QueryMap threadsQuery(const QString& search, std::optional<qint64> accountId);
// "/email/thread/" + the id as one percent-encoded path component (ids may hold "/" and blanks),
// then `tail`.
QString threadPath(const QString& threadId, const QString& tail = QString());
// Where attachment `index` (its position in the message's list) of message `messageId` is fetched.
QString attachmentPath(qint64 messageId, int index);

[[nodiscard]] QCoro::Task<QList<EmailThread>> threads(QueryMap query);
// The counters' object ("total", "unread", "inbound", "outbound"); empty when "data" is missing.
[[nodiscard]] QCoro::Task<QJsonObject> stats();
[[nodiscard]] QCoro::Task<QList<EmailAccount>> accounts();
[[nodiscard]] QCoro::Task<QList<EmailMessage>> messages(QString threadId);
[[nodiscard]] QCoro::Task<QJsonObject> linkContact(QString threadId, qint64 contactId);
[[nodiscard]] QCoro::Task<QJsonObject> reprocessAi(qint64 messageId);
[[nodiscard]] QCoro::Task<QJsonObject> send(OrderedJsonObject body);

}  // namespace orvo::email_api
