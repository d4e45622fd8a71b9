/*
 * Holds the editable values of a task and converts them to and from what the server stores. The
 * constructor copies a stored task into the public fields, the form changes those fields directly,
 * and body() turns them into JSON when save() sends them. Direct writes emit nothing; changed() is
 * emitted only when a save starts or fails.
 */
#include "screens/tasks/task_form_state.h"

#include "api/api_client.h"
#include "i18n/i18n.h"

#define L QStringLiteral

namespace orvo {

namespace {

QJsonValue dateOrNull(const std::optional<QDateTime>& moment)
{
    return moment ? QJsonValue(TaskFormState::wireText(*moment)) : QJsonValue(QJsonValue::Null);
}

// Keeps an unknown stored value selectable: a stored "blocked" gives the four usual choices
// followed by "blocked". An empty or already listed value adds nothing.
QStringList withStored(QStringList choices, const QString& stored)
{
    if (!stored.isEmpty() && !choices.contains(stored))
        choices.append(stored);
    return choices;
}

}  // namespace

// A new task keeps the defaults set in the class. For a stored one, a missing notify flag counts
// as 1 and so is on; only a stored 0 switches it off.
TaskFormState::TaskFormState(std::optional<TaskItem> task, QObject* parent) : QObject(parent), m_task(std::move(task))
{
    if (!m_task)
        return;
    title = m_task->title;
    description = m_task->description.value_or(QString());
    priority = m_task->priority;
    status = m_task->status;
    assignedTo = m_task->assignedTo;
    dueDate = m_task->dueDate;
    reminderAt = m_task->reminderAt;
    relatedType = m_task->relatedEntityType.value_or(L("none"));
    notifyBell = m_task->notifyBell.value_or(1) != 0;
    notifySms = m_task->notifySms.value_or(1) != 0;
    notifyEmail = m_task->notifyEmail.value_or(1) != 0;
}

QStringList TaskFormState::priorityChoices() const
{
    return withStored({L("low"), L("medium"), L("high"), L("urgent")}, m_task ? m_task->priority : QString());
}

QStringList TaskFormState::statusChoices() const
{
    return withStored({L("pending"), L("in_progress"), L("completed"), L("cancelled")}, m_task ? m_task->status : QString());
}

QStringList TaskFormState::relatedChoices()
{
    return {L("none"), L("contact"), L("lead"), L("deal"), L("marketing_post")};
}

QJsonObject TaskFormState::body() const
{
    QJsonObject out;
    out.insert(L("title"), title.trimmed());
    const QString desc = description.trimmed();
    out.insert(L("description"), desc.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(desc));
    out.insert(L("priority"), priority);
    out.insert(L("status"), status);
    // "none" exists only inside the form; the server gets null for it.
    out.insert(L("related_entity_type"), relatedType == QLatin1String("none") ? QJsonValue(QJsonValue::Null) : QJsonValue(relatedType));
    out.insert(L("assigned_to"), assignedTo ? QJsonValue(*assignedTo) : QJsonValue(QJsonValue::Null));
    // A cleared due date of a stored task is sent as null, or the server would keep the old one;
    // a new task without a date leaves the key out.
    if (dueDate || (m_task && m_task->dueDate))
        out.insert(L("due_date"), dateOrNull(dueDate));
    // Unlike the due date, the reminder key is present in each body, as null when no reminder is
    // set.
    out.insert(L("reminder_at"), dateOrNull(reminderAt));
    out.insert(L("notify_bell"), notifyBell ? 1 : 0);
    out.insert(L("notify_sms"), notifySms ? 1 : 0);
    out.insert(L("notify_email"), notifyEmail ? 1 : 0);
    return out;
}

QCoro::Task<std::optional<QString>> TaskFormState::save()
{
    if (m_saving)
        co_return std::nullopt;
    if (title.trimmed().isEmpty())
        co_return i18n::tr(L("tasks.titleRequired"));
    // The ticket is taken before the wait because this object may be deleted during it. After a
    // failure, members are touched only if the ticket says the owner is alive.
    const LoadTicket ticket = m_guard.current();
    m_saving = true;
    Q_EMIT changed();
    // The body is built before the first wait, so the request carries the values as they were when
    // saving began.
    const QJsonObject sent = body();
    try {
        if (m_task) {
            const QString path = L("/tasks/") + QString::number(m_task->id);
            QCoro::Task<QJsonObject> call = ApiClient::instance().put(path, sent);
            co_await std::move(call);
        } else {
            QCoro::Task<QJsonObject> call = ApiClient::instance().post(L("/tasks"), sent);
            co_await std::move(call);
        }
    } catch (const ApiException& e) {
        if (ticket.ownerAlive()) {
            m_saving = false;
            Q_EMIT changed();
        }
        co_return e.error();
    }
    co_return std::nullopt;  // saving stays on until the sheet closes
}

QDateTime TaskFormState::pickStart(const std::optional<QDateTime>& current, const QDateTime& now)
{
    // With no value, Monday 14:30 proposes Tuesday 14:30 (24 * 3600 = 86400 seconds later).
    return current ? current->toLocalTime() : now.addSecs(24 * 3600);
}

QDateTime TaskFormState::combine(const QDate& day, const std::optional<QTime>& time)
{
    // Only hour and minute are kept, so a picked 09:05:42 becomes 09:05:00.
    return QDateTime(day, time ? QTime(time->hour(), time->minute()) : QTime(0, 0));
}

QString TaskFormState::wireText(const QDateTime& moment)
{
    // Converting to local time first matters because the text carries no zone: 10:00 UTC on a
    // machine at UTC+2 is sent as 12:00:00.
    return moment.toLocalTime().toString(L("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace orvo
