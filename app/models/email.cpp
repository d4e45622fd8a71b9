/*
 * Turns the inbox's JSON objects into account, thread and message records and derives the sender
 * labels and body texts shown for them. The fromJson functions pass members through the tolerant
 * readers, so a missing or mistyped scalar becomes a default or an empty optional. The derived
 * texts are computed from the record's fields on each call and store nothing.
 */
#include "models/email.h"

#include "models/record_support.h"
#include "utils/html_text.h"

#include <QJsonArray>

namespace orvo {

using records::asStringList;
using records::field;
using records::fieldOr;

namespace {

// Lists of objects sent as a JSON list or as text holding one; other elements are skipped.
QList<QJsonObject> asMapList(const QJsonValue& value)
{
    QJsonValue list = value;
    if (value.isString()) {
        const QString text = value.toString();
        if (text.trimmed().isEmpty())
            return {};
        // Text that does not decode becomes JSON null, which the list test below turns into an
        // empty result. The text `[{"a":1},5]` gives one object, as the 5 is dropped.
        list = decodeJsonText(text).value_or(QJsonValue());
    }
    if (!list.isArray())
        return {};
    QList<QJsonObject> out;
    for (const QJsonValue& e : list.toArray()) {
        if (e.isObject())
            out.append(e.toObject());
    }
    return out;
}

// A body's HTML as text: paragraphs apart by an empty line.
QString htmlToPlainText(const QString& html)
{
    HtmlTextOptions options;
    options.blockEndText = QStringLiteral("\n\n");
    options.quoteEntities = false;
    return htmlToText(html, options);
}

}  // namespace

EmailAccount EmailAccount::fromJson(const QJsonObject& json)
{
    EmailAccount a;
    a.id = asInt(field(json, "id"));
    a.accountLabel = asStringOrNull(fieldOr(json, "account_label", "label"));
    a.emailAddress = asString(fieldOr(json, "email_address", "email"));
    a.smtpHost = asStringOrNull(field(json, "smtp_host"));
    // The missing key must be caught before asBool, which reads undefined as false and would leave
    // such a mailbox unable to send.
    const QJsonValue active = field(json, "is_active");
    a.isActive = active.isUndefined() ? true : asBool(active);
    return a;
}

bool EmailAccount::canSend() const
{
    // A host made only of blanks still counts, since the text is not trimmed.
    return isActive && smtpHost && !smtpHost->isEmpty();
}

EmailThread EmailThread::fromJson(const QJsonObject& json)
{
    EmailThread t;
    t.threadId = asString(field(json, "thread_id"));
    t.emailAccountId = asInt(field(json, "email_account_id"));
    t.accountLabel = asStringOrNull(field(json, "account_label"));
    t.accountEmail = asStringOrNull(field(json, "account_email"));
    t.subject = asString(field(json, "subject"));
    t.lastFromAddress = asStringOrNull(field(json, "last_from_address"));
    t.lastFromName = asStringOrNull(field(json, "last_from_name"));
    t.lastMessageAt = asDate(field(json, "last_message_at"));
    t.unreadCount = asInt(field(json, "unread_count"));
    t.preview = asStringOrNull(field(json, "preview"));
    return t;
}

QString EmailThread::senderLabel() const
{
    if (lastFromName && !lastFromName->isEmpty())
        return *lastFromName;
    return lastFromAddress.value_or(QStringLiteral("?"));
}

EmailMessage EmailMessage::fromJson(const QJsonObject& json)
{
    EmailMessage m;
    m.id = asInt(field(json, "id"));
    m.messageId = asStringOrNull(field(json, "message_id"));
    // The fallback covers null and a missing key only; an empty text stays empty.
    m.direction = asString(field(json, "direction"), QStringLiteral("inbound"));
    m.fromAddress = asString(field(json, "from_address"));
    m.fromName = asStringOrNull(field(json, "from_name"));
    m.toAddresses = asStringList(field(json, "to_addresses"));
    m.bodyText = asStringOrNull(field(json, "body_text"));
    m.bodyHtml = asStringOrNull(field(json, "body_html"));
    m.aiSummary = asStringOrNull(field(json, "ai_summary"));
    m.attachments = asMapList(field(json, "attachments"));
    m.sentAt = asDate(field(json, "sent_at"));
    // Also reached when "sent_at" is present but unreadable as a date. If both fail, the message
    // has no time.
    if (!m.sentAt)
        m.sentAt = asDate(field(json, "created_at"));
    return m;
}

QString EmailMessage::senderLabel() const
{
    if (fromName && !fromName->isEmpty())
        return *fromName;
    return fromAddress;
}

QString EmailMessage::displayBody() const
{
    // A text body of blanks or line breaks must not hide the HTML one, so the test is made on the
    // trimmed text, which is also what is returned. With neither body the converter receives an
    // empty string.
    if (bodyText) {
        const QString text = bodyText->trimmed();
        if (!text.isEmpty())
            return text;
    }
    return htmlToPlainText(bodyHtml.value_or(QString()));
}

}  // namespace orvo
