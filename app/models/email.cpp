#include "models/email.h"

#include "models/record_support.h"

#include <QJsonArray>
#include <QRegularExpression>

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

// The first '>' at or after `from`, remembered so that a run of '<' without a '>' of its own is
// scanned once rather than once per '<' (mail bodies come from strangers).
class NextGreater {
public:
    explicit NextGreater(const QString& text) : m_text(text) {}
    qsizetype at(qsizetype from)
    {
        if (m_found == -1 || (m_found >= 0 && m_found < from))
            m_found = m_text.indexOf(u'>', from);
        if (m_found < 0)
            m_found = -2;  // none further on: stays so
        return m_found == -2 ? -1 : m_found;
    }

private:
    const QString& m_text;
    qsizetype m_found = -1;  // -1: not searched yet, -2: no '>' left
};

// Replaces each lower-case <style ...>...</style> and <script ...>...</script> element (the
// shortest run up to the closing tag of the same name) by one blank. Written as a scan because the
// equivalent backtracking pattern takes quadratic time on many unclosed opening tags.
QString removeStyleAndScript(const QString& html)
{
    static const QLatin1String names[2] = {QLatin1String("style"), QLatin1String("script")};
    bool unclosed[2] = {false, false};
    NextGreater nextGreater(html);
    QString out;
    qsizetype copied = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype lt = html.indexOf(u'<', from);
        if (lt < 0)
            break;
        from = lt + 1;
        const QStringView after = QStringView(html).mid(lt + 1);
        int which = -1;
        for (int k = 0; k < 2; ++k) {
            if (after.startsWith(names[k]))
                which = k;
        }
        if (which < 0 || unclosed[which])
            continue;
        const qsizetype gt = nextGreater.at(lt + 1 + names[which].size());
        if (gt < 0)
            break;
        const QString closing = QLatin1String("</") + names[which] + QLatin1Char('>');
        const qsizetype end = html.indexOf(closing, gt + 1);
        if (end < 0) {
            unclosed[which] = true;  // no later opening tag of this name can be closed either
            continue;
        }
        out += QStringView(html).mid(copied, lt - copied);
        out += QLatin1Char(' ');
        copied = end + closing.size();
        from = copied;
    }
    if (copied == 0)
        return html;
    out += QStringView(html).mid(copied);
    return out;
}

// Removes every remaining tag: '<', at least one character other than '>', then '>'.
QString removeTags(const QString& html)
{
    NextGreater nextGreater(html);
    QString out;
    out.reserve(html.size());
    qsizetype copied = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype lt = html.indexOf(u'<', from);
        if (lt < 0)
            break;
        const qsizetype gt = nextGreater.at(lt + 1);
        if (gt < 0)
            break;
        if (gt == lt + 1) {  // "<>" is no tag
            from = lt + 1;
            continue;
        }
        out += QStringView(html).mid(copied, lt - copied);
        copied = gt + 1;
        from = copied;
    }
    out += QStringView(html).mid(copied);
    return out;
}

QString htmlToPlainText(QString text)
{
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression blankLines(QStringLiteral("\n{3,}"));

    text = removeStyleAndScript(text);
    text.replace(lineBreak, QStringLiteral("\n"));
    text.replace(QLatin1String("</p>"), QLatin1String("\n\n"), Qt::CaseInsensitive);
    text = removeTags(text);
    // Only these four entities, in this order: "&amp;lt;" ends as "<".
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(blankLines, QStringLiteral("\n\n"));
    return text.trimmed();
}

}  // namespace

EmailAccount EmailAccount::fromJson(const QJsonObject& json)
{
    EmailAccount a;
    a.id = asInt(field(json, "id"));
    a.accountLabel = asStringOrNull(fieldOr(json, "account_label", "label"));
    a.emailAddress = asString(fieldOr(json, "email_address", "email"));
    a.smtpHost = asStringOrNull(field(json, "smtp_host"));
    const QJsonValue active = field(json, "is_active");
    a.isActive = active.isUndefined() ? true : asBool(active);
    return a;
}

bool EmailAccount::canSend() const
{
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
    m.direction = asString(field(json, "direction"), QStringLiteral("inbound"));
    m.fromAddress = asString(field(json, "from_address"));
    m.fromName = asStringOrNull(field(json, "from_name"));
    m.toAddresses = asStringList(field(json, "to_addresses"));
    m.bodyText = asStringOrNull(field(json, "body_text"));
    m.bodyHtml = asStringOrNull(field(json, "body_html"));
    m.aiSummary = asStringOrNull(field(json, "ai_summary"));
    m.attachments = asMapList(field(json, "attachments"));
    m.sentAt = asDate(field(json, "sent_at"));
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
    if (bodyText) {
        const QString text = bodyText->trimmed();
        if (!text.isEmpty())
            return text;
    }
    return htmlToPlainText(bodyHtml.value_or(QString()));
}

}  // namespace orvo
