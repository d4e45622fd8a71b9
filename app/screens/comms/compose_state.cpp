/*
 * Turns the typed fields into the request that sends a letter. sendBody() is the one place that
 * decides whether a letter is usable: the check calls it only to see whether a body results, and
 * the save call runs it again to get the body from the fields as they stand then.
 */
#include "screens/comms/compose_state.h"

#include "i18n/i18n.h"
#include "screens/comms/email_api.h"
#include "screens/comms/email_text.h"

#include <QJsonArray>

#include <algorithm>

namespace orvo {

namespace {

bool anyHoldsControl(const QStringList& parts)
{
    return std::any_of(parts.begin(), parts.end(), email_text::holdsControlCharacter);
}

}  // namespace

// `to` and `subject` are declared before m_input, so they are copied out of `input` before it is
// moved away. Keep that order in the class.
ComposeState::ComposeState(ComposeInput input, QObject* parent)
    : SavingFormState(parent), to(input.to), subject(input.subject), m_input(std::move(input))
{
    chooseAccount(m_input.accountId);
    setCheck([this] {
        if (sendBody())
            return true;
        refuse(invalidText());
        return false;
    });
    setSaveCall([this] {
        OrderedJsonObject body = sendBody().value_or(OrderedJsonObject());
        return email_api::send(std::move(body));
    });
}

void ComposeState::chooseAccount(std::optional<qint64> accountId)
{
    const auto& senders = m_input.senders;
    const bool known = accountId && std::any_of(senders.begin(), senders.end(),
                                                [&](const EmailAccount& a) { return a.id == *accountId; });
    // With senders 4 and 7, asking for 7 gives 7, while 9 or no id gives 4; an empty list gives 0.
    m_accountId = known ? *accountId : (senders.isEmpty() ? 0 : senders.constFirst().id);
}

QString ComposeState::invalidText()
{
    return i18n::tr(QStringLiteral("email.to")) + QStringLiteral(" / ") + i18n::tr(QStringLiteral("email.subject"));
}

std::optional<OrderedJsonObject> ComposeState::sendBody() const
{
    const QStringList toList = email_text::splitAddresses(to);
    const QStringList ccList = email_text::splitAddresses(cc);
    const QString trimmedSubject = subject.trimmed();
    if (toList.isEmpty() || trimmedSubject.isEmpty())
        return std::nullopt;
    // The subject is tested after trimming, so a line break at its very end does not hold the
    // letter back.
    if (anyHoldsControl(toList) || anyHoldsControl(ccList) || email_text::holdsControlCharacter(trimmedSubject))
        return std::nullopt;
    OrderedJsonObject body;
    body.insert(QStringLiteral("email_account_id"), m_accountId);
    body.insert(QStringLiteral("to"), QJsonArray::fromStringList(toList));
    if (!ccList.isEmpty())
        body.insert(QStringLiteral("cc"), QJsonArray::fromStringList(ccList));
    body.insert(QStringLiteral("subject"), trimmedSubject);
    body.insert(QStringLiteral("body_text"), bodyText);
    if (m_input.inReplyTo)
        body.insert(QStringLiteral("in_reply_to"), *m_input.inReplyTo);
    if (m_input.threadId)
        body.insert(QStringLiteral("thread_id"), *m_input.threadId);
    return body;
}

}  // namespace orvo
