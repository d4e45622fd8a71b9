/*
 * Gathers what the form holds, checks it and turns it into the request that creates or edits an
 * action. An action passed at construction makes it an edit and fills the fields; without one they
 * keep their defaults. The setters here store a value and emit changed(). save() asks
 * firstProblem() first, then sends createBody() or updateBody(), and tells of trouble through
 * notice().
 */
#include "screens/tasks/scheduled_action_form_state.h"

#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "screens/tasks/tasks_api.h"
#include "state/app_state.h"

namespace orvo {

namespace {
const QString kNew = QStringLiteral("scheduled_action");
}  // namespace

ScheduledActionFormState::ScheduledActionFormState(std::optional<ScheduledAction> action,
                                                   std::optional<PickedContact> presetContact, QObject* parent)
    : QObject(parent), m_action(std::move(action)), m_pickedContact(std::move(presetContact))
{
    if (!m_action)
        return;
    m_title = m_action->messageTitle;
    m_body = m_action->messageBody;
    m_channel = m_action->channel;
    m_status = m_action->status;
    // Held in local time, because proposedTime() reads the hour and minute straight from it.
    if (m_action->scheduledAt)
        m_scheduledAt = m_action->scheduledAt->toLocalTime();
    m_notifyAll = m_action->notifyAllWorkers;
    // Repeated ids are dropped and the order is kept: 4, 7, 4 becomes 4, 7.
    for (qint64 id : m_action->notifyWorkerIds) {
        if (!m_workerIds.contains(id))
            m_workerIds.append(id);
    }
}

const QStringList& ScheduledActionFormState::statuses()
{
    static const QStringList keys{QStringLiteral("pending"), QStringLiteral("in_progress"), QStringLiteral("completed"),
                                  QStringLiteral("cancelled"), QStringLiteral("rejected")};
    return keys;
}

// The ids 4 and 7 give "[4, 7]"; an empty list gives nothing rather than "[]".
std::optional<QString> ScheduledActionFormState::idsText(const QList<qint64>& ids)
{
    if (ids.isEmpty())
        return std::nullopt;
    QStringList parts;
    for (qint64 id : ids)
        parts << QString::number(id);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString ScheduledActionFormState::wallClockText(const QDateTime& at)
{
    // The seconds are a fixed 00 in the pattern, so 14:05:37 is written as 14:05:00. No zone is
    // written: the text is local time.
    return at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:00"));
}

void ScheduledActionFormState::setChannel(const QString& channel)
{
    m_channel = channel;
    Q_EMIT changed();
}

void ScheduledActionFormState::setStatus(const QString& status)
{
    m_status = status;
    Q_EMIT changed();
}

void ScheduledActionFormState::setScheduledAt(const QDateTime& at)
{
    const QDateTime local = at.toLocalTime();
    // Rebuilt from hour and minute to drop the rest: 09:41:27 becomes 09:41:00.
    m_scheduledAt = QDateTime(local.date(), QTime(local.time().hour(), local.time().minute()));
    Q_EMIT changed();
}

QTime ScheduledActionFormState::proposedTime() const
{
    return m_scheduledAt ? QTime(m_scheduledAt->time().hour(), m_scheduledAt->time().minute()) : QTime(10, 0);
}

void ScheduledActionFormState::setNotifyAll(bool on)
{
    m_notifyAll = on;
    Q_EMIT changed();
}

void ScheduledActionFormState::setWorker(qint64 id, bool chosen)
{
    // Choosing a worker twice adds the id once; new ids go to the end.
    if (chosen && !m_workerIds.contains(id))
        m_workerIds.append(id);
    else if (!chosen)
        m_workerIds.removeAll(id);
    Q_EMIT changed();
}

void ScheduledActionFormState::setPickedContact(const PickedContact& contact)
{
    m_pickedContact = contact;
    Q_EMIT changed();
}

QList<User> ScheduledActionFormState::workers()
{
    const std::optional<Bootstrap>& bootstrap = AppState::instance().bootstrap();
    // Without a bootstrap the team is empty, and the sheet then hides the chips.
    return bootstrap ? bootstrap->users : QList<User>();
}

// Returns a translation key, not a text, and only for the first thing missing, in the order
// customer, title, time.
std::optional<QString> ScheduledActionFormState::firstProblem() const
{
    if (!isEdit() && !m_pickedContact)
        return QStringLiteral("ct.selectCustomer");
    if (m_title.trimmed().isEmpty())
        return QStringLiteral("tasks.titleRequired");
    if (!m_scheduledAt)
        return QStringLiteral("ct.scheduledRequired");
    return std::nullopt;
}

std::optional<QString> ScheduledActionFormState::sentIds() const
{
    // With notify-all on, the chosen ids are withheld from the request but stay in m_workerIds.
    return m_notifyAll ? std::nullopt : idsText(m_workerIds);
}

OrderedJsonObject ScheduledActionFormState::createBody() const
{
    OrderedJsonObject body;
    // save() gets here only after firstProblem() found a customer and a time, so the 0 and the
    // empty time below are not sent from there.
    body.insert(QStringLiteral("contact_id"), m_pickedContact ? m_pickedContact->contactId : 0);
    body.insert(QStringLiteral("action_type"), kNew);
    body.insert(QStringLiteral("channel"), m_channel);
    body.insert(QStringLiteral("message_title"), m_title.trimmed());
    body.insert(QStringLiteral("message_content"), m_body.trimmed());
    body.insert(QStringLiteral("scheduled_at"), m_scheduledAt ? wallClockText(*m_scheduledAt) : QString());
    body.insert(QStringLiteral("notify_all_workers"), m_notifyAll ? 1 : 0);
    // Without ids the field is left out; updateBody() sends an explicit null instead.
    if (const std::optional<QString> ids = sentIds())
        body.insert(QStringLiteral("notify_worker_ids"), *ids);
    return body;
}

OrderedJsonObject ScheduledActionFormState::updateBody() const
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("message_title"), m_title.trimmed());
    body.insert(QStringLiteral("channel"), m_channel);
    body.insert(QStringLiteral("status"), m_status);
    // The same text is called message_content in createBody(); keep the two names apart.
    body.insert(QStringLiteral("message_body"), m_body.trimmed());
    body.insert(QStringLiteral("scheduled_at"), m_scheduledAt ? wallClockText(*m_scheduledAt) : QString());
    body.insert(QStringLiteral("notify_all_workers"), m_notifyAll ? 1 : 0);
    const std::optional<QString> ids = sentIds();
    body.insert(QStringLiteral("notify_worker_ids"), ids ? QJsonValue(*ids) : QJsonValue(QJsonValue::Null));
    return body;
}

QCoro::Task<bool> ScheduledActionFormState::save()
{
    // A second call during a running save ends without a notice.
    if (m_saving)
        co_return false;
    if (const std::optional<QString> problem = firstProblem()) {
        Q_EMIT notice(i18n::tr(*problem));
        co_return false;
    }
    // Taken before the wait, because afterwards it alone may be asked whether this object still
    // exists.
    const LoadTicket alive = m_guard.current();
    m_saving = true;
    Q_EMIT changed();
    try {
        QCoro::Task<QJsonObject> call = isEdit() ? tasks_api::updateAction(m_action->id, updateBody())
                                                 : tasks_api::createAction(createBody());
        co_await std::move(call);
    } catch (const ApiException& e) {
        if (!alive.ownerAlive())
            co_return false;
        // Reset only on a refusal, so that the user can try again. After success it stays set, and
        // another press before the dialog closes sends nothing.
        m_saving = false;
        Q_EMIT changed();
        Q_EMIT notice(e.error());
        co_return false;
    }
    co_return alive.ownerAlive();
}

}  // namespace orvo
