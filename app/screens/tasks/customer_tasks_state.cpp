/*
 * Holds the loaded scheduled actions and works out from them, whenever asked, the counts, the
 * filtered list, the calendar items and the commands for a row. The range functions take the
 * moment as an argument, so one pass measures every row from the same midnight. A change of filter
 * or rows ends in changed(), the cue to read the derived values again. Requests run as coroutines,
 * and a ticket from m_loads decides after the wait whether the outcome may still touch the
 * members.
 */
#include "screens/tasks/customer_tasks_state.h"

#include "api/api_exception.h"
#include "screens/tasks/tasks_api.h"
#include "state/app_state.h"
#include "utils/spawn.h"

namespace orvo {

namespace {

constexpr qint64 kDay = 24 * 3600;

// The start belongs to the range and the end does not, so an action at exactly midnight falls in
// one day only; one without a time falls in none.
bool within(const ScheduledAction& action, const QDateTime& from, const QDateTime& to)
{
    return action.scheduledAt && *action.scheduledAt >= from && *action.scheduledAt < to;
}

}  // namespace

CustomerTaskRights CustomerTaskRights::current()
{
    const AppState& app = AppState::instance();
    // Filled by position: the order must stay that of the fields create, edit, remove.
    return {app.can(QStringLiteral("customer_tasks.create")), app.can(QStringLiteral("customer_tasks.edit")),
            app.can(QStringLiteral("customer_tasks.delete"))};
}

namespace customer_tasks {

const QStringList& channels()
{
    // The form's channel box is filled in this order and selected by the index in this list.
    static const QStringList keys{QStringLiteral("phone"),     QStringLiteral("email"),     QStringLiteral("sms"),
                                  QStringLiteral("whatsapp"),  QStringLiteral("telegram"),  QStringLiteral("messenger"),
                                  QStringLiteral("instagram"), QStringLiteral("twitter"),   QStringLiteral("linkedin"),
                                  QStringLiteral("website_chat"), QStringLiteral("other")};
    return keys;
}

const QStringList& ranges()
{
    static const QStringList keys{kRangeAll, kRangeToday, kRangeOverdue, kRangeUpcoming};
    return keys;
}

QDateTime todayStart(const QDateTime& now)
{
    // Local first, then the date: at UTC+2, 23:30 UTC on the 4th is already the 5th, so the day
    // starts at midnight of the 5th.
    return now.toLocalTime().date().startOfDay();
}

bool isToday(const ScheduledAction& action, const QDateTime& now)
{
    const QDateTime start = todayStart(now);
    return within(action, start, start.addSecs(kDay));
}

bool isPast(const ScheduledAction& action, const QDateTime& now)
{
    return action.scheduledAt && *action.scheduledAt < todayStart(now);
}

bool isUpcomingWeek(const ScheduledAction& action, const QDateTime& now)
{
    // With today the 3rd and no clock change near, this covers the 4th to the end of the 9th.
    const QDateTime start = todayStart(now);
    return within(action, start.addSecs(kDay), start.addSecs(7 * kDay));
}

bool inRange(const ScheduledAction& action, const QString& range, const QDateTime& now)
{
    if (range == kRangeToday)
        return isToday(action, now);
    if (range == kRangeOverdue)
        return isPast(action, now);
    if (range == kRangeUpcoming)
        return isUpcomingWeek(action, now);
    // Reached by "all" and by unknown keys; an action without a time passes only here.
    return true;
}

CustomerTaskCounts counts(const QList<ScheduledAction>& actions, const QDateTime& now)
{
    CustomerTaskCounts c;
    c.total = int(actions.size());
    // The three ranges need not add up to the total: an action without a time, or ten days ahead,
    // counts in the total alone.
    for (const ScheduledAction& action : actions) {
        c.today += isToday(action, now) ? 1 : 0;
        c.overdue += isPast(action, now) ? 1 : 0;
        c.upcoming += isUpcomingWeek(action, now) ? 1 : 0;
    }
    return c;
}

QList<ScheduledAction> filtered(const QList<ScheduledAction>& actions, const std::optional<QString>& channel,
                                const QString& range, const QDateTime& now)
{
    QList<ScheduledAction> out;
    for (const ScheduledAction& action : actions) {
        if (channel && action.channel != *channel)
            continue;
        if (inRange(action, range, now))
            out.append(action);
    }
    return out;
}

QList<CalEvent> events(const QList<ScheduledAction>& actions, const QDateTime& now)
{
    QList<CalEvent> out;
    for (const ScheduledAction& action : actions) {
        if (action.scheduledAt)
            out.append(scheduledActionEvent(action, now));
    }
    return out;
}

QList<CustomerTaskCommand> commands(const ScheduledAction& action, const CustomerTaskRights& rights)
{
    QList<CustomerTaskCommand> out;
    // Completion hangs on the status alone, the other two on the rights alone; a done action with
    // neither right gives an empty list.
    if (!action.isDone())
        out.append(CustomerTaskCommand::complete);
    if (rights.edit)
        out.append(CustomerTaskCommand::edit);
    if (rights.remove)
        out.append(CustomerTaskCommand::remove);
    return out;
}

}  // namespace customer_tasks

CustomerTasksState::CustomerTasksState(QObject* parent) : QObject(parent) {}

void CustomerTasksState::setRange(const QString& range)
{
    // An unknown key leaves the range as it was, and an unchanged one causes no redraw.
    if (range == m_range || !customer_tasks::ranges().contains(range))
        return;
    m_range = range;
    Q_EMIT changed();
}

void CustomerTasksState::setChannelFilter(std::optional<QString> channel)
{
    if (channel == m_channelFilter)
        return;
    m_channelFilter = std::move(channel);
    Q_EMIT changed();
}

QDateTime CustomerTasksState::now() const
{
    return m_fixedNow.value_or(QDateTime::currentDateTime());
}

const ScheduledAction* CustomerTasksState::action(qint64 id) const
{
    // The pointer leads into m_items, so a load or a removal may invalidate it; look the id up
    // again after a wait.
    for (const ScheduledAction& a : m_items) {
        if (a.id == id)
            return &a;
    }
    return nullptr;
}

QCoro::Task<> CustomerTasksState::load()
{
    const LoadTicket ticket = m_loads.begin();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    // Kept in locals until the ticket is checked; a failure then leaves the earlier rows in place
    // beside the error.
    QList<ScheduledAction> rows;
    std::optional<QString> failure;
    try {
        QCoro::Task<QList<ScheduledAction>> call = tasks_api::scheduledActions();
        rows = co_await std::move(call);
    } catch (const ApiException& e) {
        failure = e.error();
    }
    // An older load that ends late neither replaces the newer rows nor ends its spinner.
    if (!ticket)
        co_return;
    if (failure)
        m_error = failure;
    else
        m_items = std::move(rows);
    m_loading = false;
    Q_EMIT changed();
}

void CustomerTasksState::markRead(qint64 id)
{
    if (!markActionReadIn(m_items, id))
        return;
    Q_EMIT changed();
    spawn(tasks_api::sendActionRead(id));
}

QCoro::Task<bool> CustomerTasksState::agreed(QCoro::Task<QJsonObject> call)
{
    // current() rather than begin(), so that sending a change does not pass for a newer load and
    // outdate a running one.
    const LoadTicket alive = m_loads.current();
    try {
        co_await std::move(call);
    } catch (const ApiException& e) {
        if (alive.ownerAlive())
            Q_EMIT failed(e.error());
        co_return false;
    }
    // True also vouches that this object still exists, so callers may touch members straight away.
    co_return alive.ownerAlive();
}

QCoro::Task<> CustomerTasksState::complete(qint64 id)
{
    QCoro::Task<bool> sending = agreed(tasks_api::setActionStatus(id, QStringLiteral("completed")));
    if (!co_await std::move(sending))
        co_return;
    // Searched after the wait, since a load may have replaced the rows meanwhile.
    for (ScheduledAction& a : m_items) {
        if (a.id == id)
            a.status = QStringLiteral("completed");
    }
    Q_EMIT changed();
}

QCoro::Task<> CustomerTasksState::remove(qint64 id)
{
    QCoro::Task<bool> sending = agreed(tasks_api::deleteAction(id));
    if (!co_await std::move(sending))
        co_return;
    m_items.removeIf([id](const ScheduledAction& a) { return a.id == id; });
    Q_EMIT changed();
}

}  // namespace orvo
