/*
 * Shapes raw mail data into what the inbox and its compose sheet show and prefill. The functions
 * hold no state beyond patterns compiled once on first use. Most stand alone; replyPrefill is the
 * one that combines, taking its subject from replySubject and the rest from the thread row and its
 * messages.
 */
#include "screens/comms/email_text.h"

#include <QRegularExpression>

namespace orvo::email_text {

QString cleanPreview(const std::optional<QString>& preview)
{
    static const QRegularExpression bracketed(QStringLiteral("\\[\\s*https?://[^\\]]*\\]"));
    static const QRegularExpression bare(QStringLiteral("https?://\\S+"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QString text = preview.value_or(QString());
    // Bracketed links must go first: removing the bare link inside "[ link ]" would leave an empty
    // pair of brackets behind.
    text.replace(bracketed, QString());
    text.replace(bare, QString());
    // Last, because each removed link leaves the blanks from both its sides: "see [link] now" has
    // two in a row by here.
    text.replace(spaces, QStringLiteral(" "));
    return text.trimmed();
}

QStringList splitAddresses(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    QStringList out;
    for (const QString& part : text.split(separators)) {
        const QString address = part.trimmed();
        // Also drops the empty parts that a doubled or trailing separator gives.
        if (address.contains(QLatin1Char('@')))
            out.append(address);
    }
    return out;
}

QString replySubject(const QString& subject)
{
    // The case counts: "RE: Offer" becomes "Re: RE: Offer".
    if (subject.startsWith(QLatin1String("Re:"), Qt::CaseSensitive))
        return subject;
    return QStringLiteral("Re: ") + subject;
}

bool holdsControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        // Going by category covers U+007F to U+009F as well as the codes below the blank.
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            return true;
    }
    return false;
}

QString accountName(const EmailAccount& account)
{
    const QString label = account.accountLabel.value_or(QString());
    // An empty label counts as none, so no name starts with a blank and a parenthesis.
    if (label.isEmpty())
        return account.emailAddress;
    return label + QStringLiteral(" (") + account.emailAddress + QLatin1Char(')');
}

QList<EmailAccount> senders(const QList<EmailAccount>& accounts)
{
    QList<EmailAccount> out;
    for (const EmailAccount& account : accounts) {
        if (account.canSend())
            out.append(account);
    }
    return out;
}

ReplyPrefill replyPrefill(const EmailThread& thread, const QList<EmailMessage>& messages)
{
    ReplyPrefill reply;
    reply.accountId = thread.emailAccountId;
    reply.to = thread.lastFromAddress.value_or(QString());
    // Walks from the end of the list and stops at the first inbound message, whose sender replaces
    // the thread's address set above.
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        if (it->direction == QLatin1String("inbound")) {
            reply.to = it->fromAddress;
            break;
        }
    }
    reply.subject = replySubject(thread.subject);
    // constLast() needs a filled list. The direction plays no part here: after an inbound A and an
    // outbound B, the reply goes to A's sender but names B's id.
    if (!messages.isEmpty())
        reply.inReplyTo = messages.constLast().messageId;
    reply.threadId = thread.threadId;
    return reply;
}

}  // namespace orvo::email_text
