#pragma once
// The text rules of the e-mail inbox and its compose sheet, without widgets.
#include "models/email.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo::email_text {

// A thread's preview as the row shows it: bracketed links ("[ https://… ]") and bare links
// removed, every run of white space made one blank, trimmed. Nothing gives the empty text.
QString cleanPreview(const std::optional<QString>& preview);

// The addresses of a To or CC field: split at every "," and ";", each part trimmed, only the
// parts holding an "@" kept, in order (duplicates stay).
QStringList splitAddresses(const QString& text);

// The subject of a reply: the thread's own when it starts with "Re:" exactly so, else "Re: " in
// front of it.
QString replySubject(const QString& subject);

// A control character (CR, LF, tab, NUL, …) or a line or paragraph separator: such text would
// change a mail header's meaning, so neither an address nor a subject may hold one.
bool holdsControlCharacter(const QString& text);

// A mailbox as menus name it: "label (address)", or the address alone without a label.
QString accountName(const EmailAccount& account);

// The mailboxes that can send, in list order.
QList<EmailAccount> senders(const QList<EmailAccount>& accounts);

// What a reply starts with, from the thread row and the messages loaded so far.
struct ReplyPrefill {
    std::optional<qint64> accountId;
    QString to;
    QString subject;
    std::optional<QString> inReplyTo;
    QString threadId;
};
// The recipient is the last inbound message's sender, else the thread's last sender address;
// "in_reply_to" is the last loaded message's "message_id" when it has one.
ReplyPrefill replyPrefill(const EmailThread& thread, const QList<EmailMessage>& messages);

}  // namespace orvo::email_text
