/*
 * Reads tasks and scheduled actions from server JSON and tells which are open, done or late. The
 * two kinds are late by different rules: a task once its exact moment has passed, an action only
 * once its local day is over. Both tests take `now` from the caller and change nothing;
 * markActionReadIn is the one function that alters records already read.
 */
#include "models/tasks.h"

#include "models/record_support.h"

#include <QJsonArray>

namespace orvo {

using records::field;
using records::joinedName;

namespace {

// The worker ids of "notify_worker_ids": a JSON list, or a text holding one.
QList<qint64> parseIds(const QJsonValue& value)
{
    QJsonValue list = value;
    if (value.isString()) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return {};
        // Text that does not decode becomes null, fails the list test below and gives no ids,
        // unlike asStringList, which keeps such text as an element.
        list = decodeJsonText(text).value_or(QJsonValue());
    }
    if (!list.isArray())
        return {};
    QList<qint64> ids;
    const QJsonArray elements = list.toArray();
    ids.reserve(elements.size());
    // Every element adds one entry, with 0 as the fallback, so the result is as long as the JSON
    // list.
    for (const QJsonValue& e : elements)
        ids.append(asInt(e, 0));
    return ids;
}

}  // namespace

TaskItem TaskItem::fromJson(const QJsonObject& json)
{
    TaskItem t;
    t.id = asInt(field(json, "id"));
    t.title = asString(field(json, "title"));
    t.description = asStringOrNull(field(json, "description"));
    t.priority = asString(field(json, "priority"), QStringLiteral("medium"));
    t.status = asString(field(json, "status"), QStringLiteral("pending"));
    t.dueDate = asDate(field(json, "due_date"));
    t.assignedTo = asIntOrNull(field(json, "assigned_to"));
    t.assigneeName = joinedName(json, "assigned_first_name", "assigned_last_name");
    t.creatorName = joinedName(json, "created_first_name", "created_last_name");
    t.relatedEntityType = asStringOrNull(field(json, "related_entity_type"));
    t.reminderAt = asDate(field(json, "reminder_at"));
    t.notifyBell = asIntOrNull(field(json, "notify_bell"));
    t.notifySms = asIntOrNull(field(json, "notify_sms"));
    t.notifyEmail = asIntOrNull(field(json, "notify_email"));
    t.createdAt = asDate(field(json, "created_at"));
    return t;
}

TaskItem TaskItem::scheduleFromJson(const QJsonObject& json)
{
    return scheduleFromJson(json, asDate(field(json, "due_date")));
}

// Fills only the id, title, status and due date; the other fields keep their defaults. "due_date"
// is not read here, so the caller's date stands even when it is empty.
TaskItem TaskItem::scheduleFromJson(const QJsonObject& json, std::optional<QDateTime> dueDate)
{
    TaskItem t;
    t.id = asInt(field(json, "id"));
    t.title = asString(field(json, "title"));
    t.status = asString(field(json, "status"), QStringLiteral("pending"));
    t.dueDate = std::move(dueDate);
    return t;
}

bool TaskItem::isOpen() const
{
    // A status not named here counts as not open, so such a task is never overdue.
    return status == u"pending" || status == u"in_progress";
}

bool TaskItem::isOverdue(const QDateTime& now) const
{
    // `dueDate` must be tested before it is dereferenced. A task due at exactly `now` is not yet
    // overdue.
    return isOpen() && dueDate && *dueDate < now;
}

ScheduledAction ScheduledAction::fromJson(const QJsonObject& json)
{
    ScheduledAction a;
    a.id = asInt(field(json, "id"));
    a.channel = asString(field(json, "channel"), QStringLiteral("other"));
    a.messageTitle = asString(field(json, "message_title"));
    a.messageBody = asString(records::fieldOr(json, "message_body", "message_content"));
    a.status = asString(field(json, "status"), QStringLiteral("pending"));
    a.scheduledAt = asDate(field(json, "scheduled_at"));
    a.isRead = asBool(field(json, "is_read"));
    a.notifyAllWorkers = asBool(field(json, "notify_all_workers"));
    a.notifyWorkerIds = parseIds(field(json, "notify_worker_ids"));
    a.contactName = joinedName(json, "contact_first_name", "contact_last_name");
    a.userName = joinedName(json, "user_first_name", "user_last_name");
    return a;
}

bool ScheduledAction::isDone() const
{
    // This lists the finished states, so an unknown status counts as not done and the action can
    // still become overdue.
    return status == u"completed" || status == u"cancelled" || status == u"rejected";
}

bool ScheduledAction::isOverdue(const QDateTime& now) const
{
    // With `now` at 15:00 on 5 May, the limit below is the start of 5 May: an action from 23:59 on
    // 4 May is overdue, one from 09:00 on 5 May is not.
    if (!scheduledAt || isDone())
        return false;
    // startOfDay copes with a day whose local midnight falls into a clock change.
    return *scheduledAt < now.toLocalTime().date().startOfDay();
}

bool markActionReadIn(QList<ScheduledAction>& actions, qint64 id)
{
    bool marked = false;
    // Runs through the whole list, so entries that share an id are all marked. The result says
    // whether anything changed: a second call with the same id returns false.
    for (ScheduledAction& action : actions) {
        if (action.id == id && !action.isRead) {
            action.isRead = true;
            marked = true;
        }
    }
    return marked;
}

}  // namespace orvo
