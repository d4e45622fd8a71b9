/*
 * Loads the messages of one e-mail thread and runs the user's actions on it, as coroutines that
 * tell their outcome by signals. load() fills m_messages, which lastInbound(), replyPrefill() and
 * downloadAttachment() read; reprocessAi() ends by loading again. Each coroutine takes a ticket
 * from m_loads before it waits and checks it afterwards, before touching any member, because this
 * object can be gone by then.
 */
#include "screens/comms/thread_view_state.h"

#include "api/api_exception.h"
#include "api/call_failure.h"
#include "api/save_server_file.h"
#include "i18n/i18n.h"
#include "screens/comms/email_api.h"
#include "utils/safe_file_name.h"

#include <exception>

namespace orvo {

namespace {

const QString kAttachment = QStringLiteral("attachment");

}  // namespace

QString attachmentFileName(const QJsonObject& attachment)
{
    return safeFileName(attachment.value(QStringLiteral("filename")).toString(), kAttachment);
}

ThreadViewState::ThreadViewState(EmailThread thread, SendersSource senders, QObject* parent)
    : QObject(parent), m_thread(std::move(thread)), m_senders(std::move(senders))
{
}

QList<EmailAccount> ThreadViewState::senders() const
{
    // Calling an empty std::function would throw, so a missing source counts as no mailboxes.
    return m_senders ? m_senders() : QList<EmailAccount>{};
}

const EmailMessage* ThreadViewState::lastInbound() const
{
    // Scans from the back, so list order decides, not a date. The pointer goes into m_messages and
    // is good only until a load replaces that list.
    for (auto it = m_messages.crbegin(); it != m_messages.crend(); ++it) {
        if (it->direction == QLatin1String("inbound"))
            return &*it;
    }
    return nullptr;
}

email_text::ReplyPrefill ThreadViewState::replyPrefill() const
{
    return email_text::replyPrefill(m_thread, m_messages);
}

QCoro::Task<> ThreadViewState::load()
{
    const LoadTicket ticket = m_loads.begin();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    std::optional<QList<EmailMessage>> rows;
    std::optional<QString> failure;
    try {
        QCoro::Task<QList<EmailMessage>> call = email_api::messages(m_thread.threadId);
        rows = co_await std::move(call);
    } catch (const ApiException& e) {
        failure = e.error();
    } catch (const std::exception& e) {
        qWarning("orvo: e-mail thread unreadable: %s", e.what());
        failure = i18n::tr(QStringLiteral("common.loadFailed"));
    }
    if (!ticket)
        co_return;
    // After a failure rows is empty: messages of an earlier load stay, next to the new error, and
    // loaded is not emitted.
    if (rows)
        m_messages = std::move(*rows);
    m_error = failure;
    m_loading = false;
    Q_EMIT changed();
    if (rows)
        Q_EMIT loaded();
}

QCoro::Task<> ThreadViewState::reprocessAi()
{
    const EmailMessage* target = lastInbound();
    if (!target)
        co_return;
    // The flow ticket is a local of the coroutine, so it is held through the reload at the end,
    // and a second press meanwhile stops here.
    const FlowTicket flow = m_flows.begin(kReprocess);
    if (!flow)
        co_return;
    const LoadTicket ticket = m_loads.current();
    QCoro::Task<std::optional<QString>> call = callFailure(email_api::reprocessAi(target->id));
    const std::optional<QString> failure = co_await std::move(call);
    if (!ticket.ownerAlive())
        co_return;
    if (failure) {
        Q_EMIT message(*failure);
        co_return;
    }
    Q_EMIT message(i18n::tr(QStringLiteral("act.done")));
    QCoro::Task<> reload = load();
    co_await std::move(reload);
}

QCoro::Task<> ThreadViewState::linkContact(qint64 contactId, QString contactName)
{
    const LoadTicket ticket = m_loads.current();
    QCoro::Task<std::optional<QString>> call = callFailure(email_api::linkContact(m_thread.threadId, contactId));
    const std::optional<QString> failure = co_await std::move(call);
    if (!ticket.ownerAlive())
        co_return;
    if (failure)
        Q_EMIT message(*failure);
    else
        Q_EMIT message(i18n::tr(QStringLiteral("act.linked")) + QStringLiteral(": ") + contactName);
}

// Message 7 with index 0 gives the key part "7-0", so different attachments can be saved side by
// side.
QCoro::Task<> ThreadViewState::downloadAttachment(qint64 messageId, int index)
{
    // One save of an attachment at a time: a second press meanwhile asks for no second place.
    const FlowTicket flow = m_flows.begin(FlowGuard::key(u"download", QStringLiteral("%1-%2").arg(messageId).arg(index)));
    if (!flow)
        co_return;
    // Stays "attachment" when the message is not loaded or index is out of range; the save goes
    // ahead all the same.
    QString name = kAttachment;
    for (const EmailMessage& m : std::as_const(m_messages)) {
        if (m.id == messageId && index >= 0 && index < m.attachments.size())
            name = attachmentFileName(m.attachments.at(index));
    }
    SaveServerFileOptions options;
    options.title = name;
    options.suggestedName = name;
    options.fallbackName = kAttachment;
    options.ticket = m_loads.current();
    // options is moved into the call together with its ticket, so the check after the wait needs
    // one of its own.
    const LoadTicket alive = m_loads.current();
    QCoro::Task<SavedServerFile> saving = saveServerFile(email_api::attachmentPath(messageId, index), std::move(options));
    const SavedServerFile saved = co_await std::move(saving);
    if (!alive.ownerAlive())
        co_return;
    // With neither a failure nor a path set, nothing is reported.
    if (saved.failure)
        Q_EMIT message(*saved.failure);
    else if (saved.path)
        Q_EMIT message(i18n::tr(QStringLiteral("act.done")));
}

}  // namespace orvo
