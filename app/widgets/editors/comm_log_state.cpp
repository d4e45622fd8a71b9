/*
 * Holds the form's choices, turns them into request fields and posts them. The setters here
 * announce a change so that a view can redraw from the getters. One ordered field list feeds both
 * encodings: jsonBody retypes it for a plain post, while a save with files sends it as a form. The
 * save is a coroutine that sets the saving flag for the length of the request and checks that its
 * owner still exists before it touches members again.
 */
#include "widgets/editors/comm_log_state.h"

#include "i18n/i18n.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonArray>

namespace orvo {

namespace {

const QString kPath = QStringLiteral("/customer-interactions/communications");

}  // namespace

// The match is exact and case-sensitive, so \"Facebook\" gives \"other\". Two platforms share
// \"messenger\", so the mapping can't be reversed.
QString platformToChannel(const QString& platform)
{
    static const QHash<QString, QString> channels{
        {QStringLiteral("facebook"), QStringLiteral("messenger")}, {QStringLiteral("messenger"), QStringLiteral("messenger")},
        {QStringLiteral("instagram"), QStringLiteral("instagram")}, {QStringLiteral("telegram"), QStringLiteral("telegram")},
        {QStringLiteral("whatsapp"), QStringLiteral("whatsapp")},   {QStringLiteral("twitter"), QStringLiteral("twitter")},
        {QStringLiteral("linkedin"), QStringLiteral("linkedin")},
    };
    return channels.value(platform, QStringLiteral("other"));
}

QString commChannelIcon(const QString& channel)
{
    static const QHash<QString, QString> icons{
        {QStringLiteral("email"), QStringLiteral("email")},        {QStringLiteral("sms"), QStringLiteral("sms")},
        {QStringLiteral("phone"), QStringLiteral("phone")},        {QStringLiteral("whatsapp"), QStringLiteral("chat")},
        {QStringLiteral("telegram"), QStringLiteral("send")},      {QStringLiteral("messenger"), QStringLiteral("forum")},
        {QStringLiteral("instagram"), QStringLiteral("camera_alt")}, {QStringLiteral("twitter"), QStringLiteral("tag")},
        {QStringLiteral("linkedin"), QStringLiteral("business_center")}, {QStringLiteral("website_chat"), QStringLiteral("chat_bubble_outline")},
    };
    return icons.value(channel, QStringLiteral("help_outline"));
}

// The order is also the order of the combo's entries: the sheet uses an index in this list as the
// combo's index. The keys are sent as they stand and complete the translation keys.
const QStringList& CommLogState::actionTypes()
{
    static const QStringList types{QStringLiteral("inbound"), QStringLiteral("outbound"), QStringLiteral("internal_comments"),
                                   QStringLiteral("scheduled_action")};
    return types;
}

const QStringList& CommLogState::channels()
{
    static const QStringList keys{QStringLiteral("email"),     QStringLiteral("sms"),      QStringLiteral("phone"),
                                  QStringLiteral("whatsapp"),  QStringLiteral("telegram"), QStringLiteral("messenger"),
                                  QStringLiteral("instagram"), QStringLiteral("twitter"),  QStringLiteral("linkedin"),
                                  QStringLiteral("website_chat"), QStringLiteral("other")};
    return keys;
}

CommLogState::CommLogState(qint64 contactId, QObject* parent) : QObject(parent), m_contactId(contactId) {}

void CommLogState::setActionType(const QString& type)
{
    m_actionType = type;
    Q_EMIT changed();
}

void CommLogState::setChannel(const QString& channel)
{
    m_channel = channel;
    Q_EMIT changed();
}

void CommLogState::setScheduledAt(const QDateTime& at)
{
    QDateTime minute = at;
    // Drops seconds and milliseconds, 14:35:50 becoming 14:35:00, so the stored time equals the
    // minute-precise text that fields sends.
    minute.setTime(QTime(at.time().hour(), at.time().minute()));
    m_scheduledAt = minute;
    Q_EMIT changed();
}

void CommLogState::setNotifyAll(bool all)
{
    m_notifyAll = all;
    Q_EMIT changed();
}

void CommLogState::setWorker(qint64 id, bool ticked)
{
    // Removing first keeps each id in the list once, even when it is ticked twice: with 3, 5
    // stored, ticking 3 again gives 5, 3.
    m_workerIds.removeAll(id);
    if (ticked)
        m_workerIds.append(id);
    Q_EMIT changed();
}

void CommLogState::addFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (!path.isEmpty())
            m_files.append({QFileInfo(path).fileName(), path});
    }
    // Emitted once after the loop, so picking several files costs one redraw.
    Q_EMIT changed();
}

void CommLogState::removeFile(int index)
{
    if (index < 0 || index >= m_files.size())
        return;
    m_files.removeAt(index);
    Q_EMIT changed();
}

// Every value is text because the form encoding needs it; subject and details are trimmed here,
// while the state keeps them as typed.
FormFields CommLogState::fields() const
{
    FormFields out{
        {QStringLiteral("contact_id"), QString::number(m_contactId)},
        {QStringLiteral("action_type"), m_actionType},
        {QStringLiteral("channel"), m_channel},
        {QStringLiteral("message_title"), m_subject.trimmed()},
        {QStringLiteral("message_content"), m_details.trimmed()},
    };
    if (m_scheduledAt)
        out.append({QStringLiteral("scheduled_at"), m_scheduledAt->toString(QStringLiteral("yyyy-MM-dd HH:mm"))});
    if (isScheduled()) {
        out.append({QStringLiteral("notify_all_workers"), m_notifyAll ? QStringLiteral("1") : QStringLiteral("0")});
        // The ids go out only when notify-all is off and someone is ticked. Workers 3 and 5 give
        // \"0\" and the text \"[3,5]\"; with nobody ticked, the \"0\" goes alone.
        if (!m_notifyAll && !m_workerIds.isEmpty()) {
            QJsonArray ids;
            for (qint64 id : m_workerIds)
                ids.append(id);
            out.append({QStringLiteral("notify_worker_ids"), QString::fromUtf8(compactJson(ids))});
        }
    }
    return out;
}

// Keeps the order of fields. Only the contact id becomes a number; the worker ids remain a string
// that contains JSON, as in the form.
OrderedJsonObject CommLogState::jsonBody() const
{
    OrderedJsonObject body;
    for (const auto& [name, value] : fields()) {
        if (name == u"contact_id")
            body.insert(name, m_contactId);
        else
            body.insert(name, value);
    }
    return body;
}

QCoro::Task<> CommLogState::save()
{
    // The flag turns away a second press while a request is running.
    if (m_saving || m_details.trimmed().isEmpty())
        co_return;
    if (isScheduled() && !m_scheduledAt) {
        Q_EMIT notice(i18n::tr(QStringLiteral("comm.scheduledAt")));
        co_return;
    }
    // Set before the first await, so no other call can pass the check above in between.
    m_saving = true;
    Q_EMIT changed();
    // Taken before the request, because this object may be destroyed while the reply is awaited.
    // The ticket lives in the coroutine and can still be asked afterwards.
    const LoadTicket alive = m_guard.current();
    try {
        if (m_files.isEmpty()) {
            OrderedJsonObject body = jsonBody();
            QCoro::Task<QJsonObject> call = ApiClient::instance().post(kPath, std::move(body));
            co_await std::move(call);
        } else {
            FormFields form = fields();
            QList<FormFile> files;
            // Each file goes under the same field name, in the order of the list.
            for (const PickedFile& file : m_files)
                files.append({QStringLiteral("attachments"), file.path, QStringLiteral("application/octet-stream")});
            QCoro::Task<QJsonObject> call = ApiClient::instance().postForm(kPath, std::move(form), std::move(files));
            co_await std::move(call);
        }
    } catch (const ApiException& e) {
        // The owner check comes first on this path too: clearing the flag or emitting would
        // otherwise touch a destroyed object.
        if (!alive.ownerAlive())
            co_return;
        m_saving = false;
        Q_EMIT changed();
        Q_EMIT failed(e.error());
        co_return;
    }
    if (!alive.ownerAlive())
        co_return;
    // The flag is cleared and announced before saved, which comes last because its listener closes
    // the dialog that holds this state.
    m_saving = false;
    Q_EMIT changed();
    Q_EMIT saved();
}

}  // namespace orvo
