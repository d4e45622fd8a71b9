/*
 * Turns tasks into display text and colours: status labels, reminder channels, a one-line summary
 * and the label/value rows of the detail. The functions keep no state and translate at the moment
 * of the call, so text built before a change of language has to be built again. taskDetail merges
 * two sources field by field, the server's record first and the list row second, and leans on the
 * small helpers at the top for names, dates and channel switches.
 */
#include "screens/tasks/task_texts.h"

#include "i18n/automation_table.h"
#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/tasks/tasks_state.h"
#include "theme/theme.h"
#include "widgets/views/priority_chip.h"

// Takes string literals only, since QStringLiteral builds its text at compile time; a char pointer
// from a table has to go through QString::fromLatin1 instead.
#define L QStringLiteral

namespace orvo {

namespace {

// The non-empty ones of two names, joined by a blank.
QString names(const QJsonObject& json, const QString& first, const QString& last)
{
    // Leaving out empty parts avoids a stray blank: "Ann" and "" give "Ann". Two empty parts give
    // an empty string, which taskDetail takes as the sign to try its next source for the creator.
    QStringList parts;
    for (const QString& key : {first, last}) {
        const QString part = asString(json.value(key));
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

QString dateTimeText(const std::optional<QDateTime>& moment)
{
    return moment ? i18n::fmtDateTime(*moment) : QString();
}

// A channel of the detail is on when its value is absent, null, or reads as a number other than 0.
bool channelOn(const QJsonObject& detail, const QString& key)
{
    const QJsonValue value = detail.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    return asInt(value, 1) != 0;
}

}  // namespace

QString taskStatusLabel(const QString& status)
{
    // The key is put together at run time, so each status needs an entry of this form in the
    // translations, and a search for the full key does not lead here.
    return i18n::tr(L("status.") + status);
}

QColor taskStatusColour(const QString& status)
{
    if (status == QLatin1String("pending"))
        return QColor(kWarningRgb);
    if (status == QLatin1String("in_progress"))
        return T::accent();
    if (status == QLatin1String("completed"))
        return QColor(kSuccessRgb);
    if (status == QLatin1String("rejected"))
        return QColor(kErrorRgb);
    return T::muted();
}

QList<TaskChannel> taskChannels(const TaskItem& task)
{
    QList<TaskChannel> out;
    if (!task.reminderAt)
        return out;
    // The same rule as channelOn, applied to the parsed task: unset and 1 are on, 0 is off. Change
    // both together, or the row's icons and the detail will disagree.
    const auto on = [](const std::optional<qint64>& value) { return !value || *value != 0; };
    if (on(task.notifyBell))
        out.append({L("bell"), L("notifications_none"), i18n::auto2::tr2(L("a2.notifyBell"))});
    if (on(task.notifySms))
        out.append({L("sms"), L("sms"), i18n::auto2::tr2(L("a2.notifySms"))});
    if (on(task.notifyEmail))
        out.append({L("email"), L("mail_outline"), i18n::auto2::tr2(L("a2.notifyEmail"))});
    return out;
}

QString taskSubtitle(const TaskItem& task, bool withStatus, const QDateTime& now)
{
    // Collecting the parts first means a missing one leaves no separator behind: a task with only
    // its status to show gives the bare label.
    QStringList parts;
    if (!task.assigneeName.isEmpty())
        parts.append(task.assigneeName);
    if (task.dueDate)
        parts.append(i18n::tr(L("tasks.due")) + QLatin1Char(' ') + i18n::fmtDate(*task.dueDate));
    if (const qint64 days = TasksState::daysOverdue(task, now); days >= 1)
        parts.append(i18n::trCount(L("tasks.daysOverdue"), days));
    if (withStatus)
        parts.append(taskStatusLabel(task.status));
    return parts.join(L(" · "));
}

TaskDetail taskDetail(const TaskItem& row, const QJsonObject& detail)
{
    const bool none = detail.isEmpty();
    // A field that comes out empty counts as missing, and the row's value takes its place.
    const auto text = [&detail](const QString& key, const QString& fallback) {
        const QString value = asString(detail.value(key));
        return value.isEmpty() ? fallback : value;
    };
    const auto date = [&detail](const QString& key, const std::optional<QDateTime>& fallback) {
        const std::optional<QDateTime> value = asDate(detail.value(key));
        return value ? value : fallback;
    };
    TaskDetail out;
    out.title = text(L("title"), row.title);
    const QString description = text(L("description"), row.description.value_or(QString()));
    // The row's assignee is used only when the record has no members at all; otherwise the
    // record's names stand, even if both are empty.
    const QString assignee = none ? row.assigneeName : names(detail, L("assigned_first_name"), L("assigned_last_name"));
    // Three sources in turn, each tried only while the name is still empty: the creator_ pair, the
    // created_ pair, then the list row.
    QString creator = names(detail, L("creator_first_name"), L("creator_last_name"));
    if (creator.isEmpty())
        creator = names(detail, L("created_first_name"), L("created_last_name"));
    if (creator.isEmpty())
        creator = row.creatorName;
    const std::optional<QDateTime> reminder = date(L("reminder_at"), row.reminderAt);
    // Has no fallback in the row, so without a date in the record the closing row is left out.
    const std::optional<QDateTime> completed = asDate(detail.value(L("completed_at")));

    if (!description.isEmpty())
        out.rows.append({i18n::tr(L("tasks.description")), description});
    out.rows.append({i18n::tr(L("tasks.priority")), PriorityChip::labelOf(text(L("priority"), row.priority))});
    out.rows.append({i18n::tr(L("common.status")), taskStatusLabel(text(L("status"), row.status))});
    out.rows.append({i18n::tr(L("tasks.dueDate")), dateTimeText(date(L("due_date"), row.dueDate))});
    out.rows.append({i18n::tr(L("contacts.assignedTo")), assignee});
    out.rows.append({i18n::auto2::tr2(L("a2.creator")), creator});
    out.rows.append({i18n::auto2::tr2(L("a2.createdAt")), dateTimeText(date(L("created_at"), row.createdAt))});
    if (reminder) {
        out.rows.append({i18n::tr(L("tasks.reminder")), dateTimeText(reminder)});
        QStringList on;
        const std::pair<const char*, const char*> channels[] = {
            {"notify_bell", "a2.notifyBell"}, {"notify_sms", "a2.notifySms"}, {"notify_email", "a2.notifyEmail"}};
        // With notify_sms at 0 and the other two absent, the bell and email labels are joined by a
        // comma; with all three at 0 the list stays empty and the "off" text stands in.
        for (const auto& [key, label] : channels)
            if (none || channelOn(detail, QString::fromLatin1(key)))
                on.append(i18n::auto2::tr2(QString::fromLatin1(label)));
        out.rows.append({i18n::auto2::tr2(L("a2.notifyChannels")),
                         on.isEmpty() ? i18n::auto2::tr2(L("a2.notifyOff")) : on.join(L(", "))});
    }
    if (completed)
        out.rows.append({i18n::auto2::tr2(L("a2.completedAt")), dateTimeText(completed)});
    return out;
}

}  // namespace orvo
