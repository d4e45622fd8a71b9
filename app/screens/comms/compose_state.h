#pragma once
// The compose sheet without widgets: the sending mailbox, the four fields, the check that keeps
// an unusable letter back, and the send itself (one at a time, through the saving form).
#include "models/email.h"
#include "utils/ordered_json.h"
#include "widgets/views/saving_form_state.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvo {

// What the sheet starts with: a new letter gives only the senders; a reply the rest too.
struct ComposeInput {
    QList<EmailAccount> senders;  // never empty
    std::optional<qint64> accountId;
    QString to;
    QString subject;
    std::optional<QString> inReplyTo;
    std::optional<QString> threadId;
};

class ComposeState : public SavingFormState {
    Q_OBJECT
public:
    explicit ComposeState(ComposeInput input, QObject* parent = nullptr);

    const QList<EmailAccount>& senders() const { return m_input.senders; }
    // Titled "Reply" only when it answers a message that has an id.
    bool isReply() const { return m_input.inReplyTo.has_value(); }
    qint64 accountId() const { return m_accountId; }
    // A mailbox that is not among the senders falls back to the first sender.
    void chooseAccount(std::optional<qint64> accountId);

    QString to;
    QString cc;
    QString subject;
    QString bodyText;

    // The body of the send, keys in the order the service reads them; nothing when To (after
    // splitting) or the subject is empty, or an address or the subject holds a control character.
    std::optional<OrderedJsonObject> sendBody() const;
    // The text a kept-back letter is refused with ("To / Subject").
    static QString invalidText();

private:
    ComposeInput m_input;
    qint64 m_accountId = 0;
};

}  // namespace orvo
