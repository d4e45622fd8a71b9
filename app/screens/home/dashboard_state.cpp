/*
 * Loads the user's tasks and customer actions and turns them into counters, calendar items and
 * short upcoming lists. The functions in the dashboard namespace keep no state: they work on the
 * lists and the moment handed to them. load() collects both lists in locals and moves them into
 * the members only while its ticket still holds, then emits changed(). Status changes go through
 * putStatus(); after success a task triggers a new load, while an action is altered in place.
 */
#include "screens/home/dashboard_state.h"

#include "api/api_client.h"
#include "screens/tasks/tasks_api.h"
#include "state/app_state.h"
#include "utils/spawn.h"
#include "widgets/views/schedule_calendar_state.h"

#include <QJsonArray>

namespace orvo {

namespace {

const QString kTasksPath = QStringLiteral("/tasks");
const QString kActionsPath = QStringLiteral("/customer-interactions/communications");

// A rejected task is not closed by this test, so counts() still adds it to the internal figure.
bool countsAsClosed(const QString& status)
{
    return status == u"completed" || status == u"cancelled";
}

// The range is half-open and an absent time is never inside. A task due exactly at the coming
// midnight therefore belongs to tomorrow.
bool within(const std::optional<QDateTime>& at, const QDateTime& from, const QDateTime& to)
{
    return at && *at >= from && *at < to;
}

// A missing or non-array "data" gives no rows; an element that is not an object becomes an empty
// object and still reaches fromJson().
QList<QJsonObject> dataRows(const QJsonObject& envelope)
{
    QList<QJsonObject> rows;
    for (const QJsonValue& row : envelope.value(QStringLiteral("data")).toArray())
        rows.append(row.toObject());
    return rows;
}

}  // namespace

namespace dashboard {

QDateTime todayStart(const QDateTime& now)
{
    return now.toLocalTime().date().startOfDay();
}

DashboardCounts counts(const QList<TaskItem>& tasks, const QList<ScheduledAction>& actions, const QDateTime& now)
{
    const QDateTime start = todayStart(now);
    const QDateTime end = start.addSecs(24 * 3600);
    DashboardCounts c;
    for (const TaskItem& task : tasks) {
        if (!countsAsClosed(task.status)) {
            ++c.internal;
            // Overdue is judged by the day, not the hour: with now at 15:00, an open task due at
            // 09:00 today counts under today, while one due at 23:00 yesterday counts as overdue.
            if (task.dueDate && *task.dueDate < start)
                ++c.overdue;
        }
        // Only completed is excluded here, so a cancelled task due today adds to today without
        // adding to internal.
        if (task.status != u"completed" && within(task.dueDate, start, end))
            ++c.today;
    }
    c.customer = int(actions.size());
    for (const ScheduledAction& action : actions) {
        if (action.scheduledAt && *action.scheduledAt < start)
            ++c.overdue;
        if (within(action.scheduledAt, start, end))
            ++c.today;
    }
    return c;
}

QList<CalEvent> events(const QList<TaskItem>& tasks, const QList<ScheduledAction>& actions, const QDateTime& now)
{
    QList<CalEvent> out;
    for (const TaskItem& task : tasks) {
        if (!task.dueDate)
            continue;
        out.append(CalEvent{*task.dueDate, task.title, false, QStringLiteral("task_alt"), !task.isOpen(),
                            task.isOverdue(now), false, task});
    }
    for (const ScheduledAction& action : actions) {
        if (!action.scheduledAt)
            continue;
        out.append(scheduledActionEvent(action, now));
    }
    return out;
}

QList<TaskItem> upcomingTasks(const QList<TaskItem>& tasks, const QDateTime& now)
{
    const QDateTime start = todayStart(now);
    const QDateTime weekEnd = start.addSecs(7 * 24 * 3600);
    QList<TaskItem> late;
    QList<TaskItem> coming;
    for (const TaskItem& task : tasks) {
        if (!task.isOpen() || !task.dueDate)
            continue;
        if (*task.dueDate < start)
            late.append(task);
        else if (*task.dueDate < weekEnd)
            coming.append(task);
    }
    // The cut comes after joining, so late tasks take the places first: 8 late and 5 coming ones
    // give the 8 late and the first 2 coming.
    late.append(coming);
    return late.mid(0, kUpcomingLimit);
}

QList<ScheduledAction> upcomingActions(const QList<ScheduledAction>& actions, const QDateTime& now)
{
    const QDateTime start = todayStart(now);
    const QDateTime weekEnd = start.addSecs(7 * 24 * 3600);
    QList<ScheduledAction> late;
    QList<ScheduledAction> coming;
    for (const ScheduledAction& action : actions) {
        // Unlike for tasks, lateness is asked of the action itself with the present moment. It is
        // tested first, so an action cannot land in both lists.
        if (action.isOverdue(now))
            late.append(action);
        else if (!action.isDone() && within(action.scheduledAt, start, weekEnd))
            coming.append(action);
    }
    late.append(coming);
    return late.mid(0, kUpcomingLimit);
}

QStringList statusChoices(const QString& current)
{
    QStringList choices{QStringLiteral("in_progress"), QStringLiteral("completed"), QStringLiteral("cancelled"),
                        QStringLiteral("rejected")};
    // A current status outside the list, such as pending, removes nothing and leaves all four
    // choices.
    choices.removeAll(current);
    return choices;
}

}  // namespace dashboard

DashboardState::DashboardState(QObject* parent) : QObject(parent) {}

bool DashboardState::canSeeWork()
{
    const AppState& app = AppState::instance();
    return app.can(QStringLiteral("tasks.view")) || app.can(QStringLiteral("customer_tasks.view"));
}

QCoro::Task<> DashboardState::load()
{
    const LoadTicket ticket = m_loads.begin();
    m_loading = true;
    Q_EMIT changed();
    QList<TaskItem> tasks;
    QList<ScheduledAction> actions;
    if (AppState::instance().can(QStringLiteral("tasks.view"))) {
        try {
            const QueryMap query{{QStringLiteral("limit"), QStringLiteral("200")}};
            QCoro::Task<QJsonObject> call = ApiClient::instance().get(kTasksPath, query);
            const QJsonObject answer = co_await std::move(call);
            for (const QJsonObject& row : dataRows(answer))
                tasks.append(TaskItem::fromJson(row));
        } catch (const ApiException&) {
            tasks.clear();  // an unreadable list is shown as an empty one
        }
        // Tested after the wait and outside the try, so a failed call passes here too. A run whose
        // ticket has lapsed must leave without touching the members.
        if (!ticket)
            co_return;
    }
    if (AppState::instance().can(QStringLiteral("customer_tasks.view"))) {
        try {
            const QueryMap query{{QStringLiteral("type"), QStringLiteral("scheduled_action")}};
            QCoro::Task<QJsonObject> call = ApiClient::instance().get(kActionsPath, query);
            const QJsonObject answer = co_await std::move(call);
            for (const QJsonObject& row : dataRows(answer))
                actions.append(ScheduledAction::fromJson(row));
        } catch (const ApiException&) {
            actions.clear();
        }
        if (!ticket)
            co_return;
    }
    // There is no wait from here to the signal, so listeners never see new tasks beside old
    // actions.
    m_tasks = std::move(tasks);
    m_actions = std::move(actions);
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<> DashboardState::refresh()
{
    const LoadTicket alive = m_loads.current();
    QCoro::Task<> loading = load();
    co_await std::move(loading);
    if (!alive.ownerAlive())
        co_return;
    spawn(AppState::instance().refreshBootstrap());
}

// The strings are taken by value because the coroutine still needs them after the caller's
// temporaries are gone.
QCoro::Task<bool> DashboardState::putStatus(QString path, QString status)
{
    const LoadTicket alive = m_loads.current();
    const QJsonObject body{{QStringLiteral("status"), status}};
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().put(path, body);
        co_await std::move(call);
    } catch (const ApiException& e) {
        if (alive.ownerAlive())
            Q_EMIT failed(e.error());
        co_return false;
    }
    // False also covers a state destroyed during the wait, so callers may use their members only
    // after true.
    co_return alive.ownerAlive();
}

QCoro::Task<> DashboardState::setTaskStatus(qint64 id, QString status)
{
    QCoro::Task<bool> saving = putStatus(kTasksPath + QLatin1Char('/') + QString::number(id), status);
    if (!co_await std::move(saving))
        co_return;
    spawn(load());
}

QCoro::Task<> DashboardState::setActionStatus(qint64 id, QString status)
{
    QCoro::Task<bool> saving = putStatus(kActionsPath + QStringLiteral("/%1/status").arg(id), status);
    if (!co_await std::move(saving))
        co_return;
    // The action is looked up by id after the wait, since a load may have replaced the list
    // meanwhile; if it is gone, nothing is altered.
    for (ScheduledAction& action : m_actions) {
        if (action.id == id)
            action.status = status;
    }
    Q_EMIT changed();
}

void DashboardState::markActionRead(qint64 id)
{
    if (!markActionReadIn(m_actions, id))
        return;
    Q_EMIT changed();
    spawn(tasks_api::sendActionRead(id));
}

// The pointer leads into m_actions, so it must not be kept over a load or a co_await. An unknown
// id gives nullptr.
const ScheduledAction* DashboardState::action(qint64 id) const
{
    for (const ScheduledAction& a : m_actions) {
        if (a.id == id)
            return &a;
    }
    return nullptr;
}

}  // namespace orvo
