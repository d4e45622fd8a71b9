#pragma once

// Mailboxes, threads and messages of the e-mail inbox.

#include "models/json_readers.h"
#include "models/json_type_error.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// A mailbox as the inbox lists it.
struct EmailAccount {
    qint64 id = 0;
    std::optional<QString> accountLabel;  // "account_label", else "label"
    QString emailAddress;                 // "email_address", else "email"
    std::optional<QString> smtpHost;
    bool isActive = true;  // true only when the key is missing; a present null reads false

    static EmailAccount fromJson(const QJsonObject& json);
    // Active and with an SMTP host: the compose view offers only such accounts as senders.
    bool canSend() const;
};

// One row of the inbox; threads are identified by text, not by number.
struct EmailThread {
    QString threadId;
    qint64 emailAccountId = 0;
    std::optional<QString> accountLabel;
    std::optional<QString> accountEmail;
    QString subject;
    std::optional<QString> lastFromAddress;
    std::optional<QString> lastFromName;
    std::optional<QDateTime> lastMessageAt;
    qint64 unreadCount = 0;
    std::optional<QString> preview;

    static EmailThread fromJson(const QJsonObject& json);
    // The last sender's name, else address, else "?".
    QString senderLabel() const;

    bool operator==(const EmailThread&) const = default;
};

// One message of a thread (its subject is the thread's).
struct EmailMessage {
    qint64 id = 0;
    std::optional<QString> messageId;
    QString direction = QStringLiteral("inbound");
    QString fromAddress;
    std::optional<QString> fromName;
    QStringList toAddresses;
    std::optional<QString> bodyText;
    std::optional<QString> bodyHtml;
    std::optional<QString> aiSummary;
    QList<QJsonObject> attachments;  // as the server sent them
    std::optional<QDateTime> sentAt;  // "sent_at", else "created_at"

    static EmailMessage fromJson(const QJsonObject& json);
    QString senderLabel() const;
    // The body as plain text: the text body when it holds anything, else the HTML body with its
    // tags removed. The result is never markup: views show it with Qt::PlainText.
    QString displayBody() const;
};

}  // namespace orvo
