#pragma once
// One e-mail thread's messages without widgets, with what the thread view does to them: a new AI
// look at the last received message, a link to a contact, an attachment saved to a file, and
// what a reply starts with.
#include "models/email.h"
#include "screens/comms/email_text.h"
#include "utils/flow_guard.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace orvo {

// The mailboxes that can send, as the page that shows the thread knows them now (they may come
// after the thread was opened, or change while it is open).
using SendersSource = std::function<QList<EmailAccount>()>;

class ThreadViewState : public QObject {
    Q_OBJECT
public:
    ThreadViewState(EmailThread thread, SendersSource senders, QObject* parent = nullptr);

    const EmailThread& thread() const { return m_thread; }
    // Read at each call: a reply offers the mailboxes of the moment.
    QList<EmailAccount> senders() const;
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    const QList<EmailMessage>& messages() const { return m_messages; }

    // The last received message: the one the AI looks at again; nothing when every loaded
    // message is outbound.
    const EmailMessage* lastInbound() const;
    email_text::ReplyPrefill replyPrefill() const;

    // The messages; `loaded` follows every successful load.
    [[nodiscard]] QCoro::Task<> load();
    // Each reports through `message` (done, or the failure's text).
    [[nodiscard]] QCoro::Task<> reprocessAi();
    [[nodiscard]] QCoro::Task<> linkContact(qint64 contactId, QString contactName);
    // Attachment `index` of the message `messageId`, saved where the user chooses under the
    // attachment's own name (reduced to a safe base name).
    [[nodiscard]] QCoro::Task<> downloadAttachment(qint64 messageId, int index);

    // Reprocess runs under this key, an attachment's download under its own.
    static inline const QString kReprocess = QStringLiteral("reprocess");
    FlowGuard* flows() { return &m_flows; }

Q_SIGNALS:
    void changed();
    void loaded();
    // A text for the snack bar.
    void message(const QString& text);

private:
    EmailThread m_thread;
    SendersSource m_senders;
    bool m_loading = true;
    std::optional<QString> m_error;
    QList<EmailMessage> m_messages;
    LoadGuard m_loads{this};
    FlowGuard m_flows;  // reprocess, an attachment's download
};

// The name an attachment is saved under: its "filename" reduced to a safe base name, else
// "attachment".
QString attachmentFileName(const QJsonObject& attachment);

}  // namespace orvo
