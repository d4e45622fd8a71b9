/*
 * Loads the tasks of one view through an EntityListState and, beside it, the four counts of the
 * cards. Both take their filters from scopeQuery, so rows and cards answer the same question, and
 * a new filter has to be stored before refreshAll runs. A status change or a removal goes through
 * applyChange, which waits for the server and then for the reloaded list. Tickets from the two
 * load guards decide whether a coroutine that resumes may still touch the object. The static
 * functions turn tasks or raw rows into calendar items and day counts.
 */
#include "screens/tasks/tasks_state.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "models/paged.h"
#include "state/app_state.h"
#include "utils/spawn.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/list_totals.h"

#include <QHash>

namespace orvo {

namespace {

const QString kTasks = QStringLiteral("/tasks");
const QString kStatus = QStringLiteral("status");

QString taskPath(qint64 id)
{
    return kTasks + QLatin1Char('/') + QString::number(id);
}

// Each status serves twice: "pending" is the value sent to the server and also ends the key
// "status.pending" of the chip's label.
QList<ListFilter> statusChips()
{
    QList<ListFilter> chips;
    for (const char* status : {"pending", "in_progress", "completed", "cancelled"}) {
        const QString value = QString::fromLatin1(status);
        chips.append({i18n::tr(QStringLiteral("status.") + value), value});
    }
    return chips;
}

// The overdue view keeps each page's overdue rows only.
Paged<QJsonObject> overdueRows(const QJsonObject& answer)
{
    // Only the items are replaced; the rest of what was read from the answer stays as it was, so a
    // page that keeps no overdue row still counts as a page.
    Paged<QJsonObject> read = readPagedRows(answer);
    // One moment for the whole page, so that its rows are all judged against the same time.
    const QDateTime now = QDateTime::currentDateTime();
    QList<QJsonObject> kept;
    for (const QJsonObject& row : read.items)
        if (TaskItem::fromJson(row).isOverdue(now))
            kept.append(row);
    read.items = std::move(kept);
    return read;
}

}  // namespace

TasksState::TasksState(TaskView view, QObject* parent) : QObject(parent), m_view(view)
{
    EntityListStateOptions q;
    q.endpoint = kTasks;
    q.searchable = false;
    q.append = true;
    // The overdue view drops rows after reading and walks through the pages, so larger pages save
    // requests: 250 tasks take three requests at 100 a page, five at 50.
    q.pageSize = view == TaskView::overdue ? 100 : 50;
    q.filterParam = kStatus;
    if (showStatusChips())
        q.quickFilters = statusChips();
    // This view has no status chips, so its fixed status does not compete with a chosen one.
    if (view == TaskView::completed)
        q.baseQuery = {{kStatus, QStringLiteral("completed")}};
    if (view == TaskView::overdue)
        q.reader = overdueRows;
    // A callback instead of a fixed map: it reads the filters as they stand when the list asks, so
    // the setters need only store a value and refresh.
    q.extraQuery = [this]() -> std::optional<QueryMap> { return scopeQuery(); };
    m_list = new EntityListState(std::move(q), this);
    // Slots run in the order they were connected: the next overdue page is asked for before
    // listeners hear of the change.
    connect(m_list, &EntityListState::changed, this, &TasksState::continueOverdue);
    connect(m_list, &EntityListState::changed, this, &TasksState::changed);
    connect(m_list, &EntityListState::rowsChanged, this, &TasksState::changed);
    connect(m_list, &EntityListState::changedElsewhere, this, [this] { spawn(loadCounts()); });
}

QString TasksState::titleKey() const
{
    // There is no default case, so a compiler can warn when a new view is added without a title.
    switch (m_view) {
    case TaskView::all: return QStringLiteral("nav.tasks.internal");
    case TaskView::my: return QStringLiteral("nav.tasks.my");
    case TaskView::overdue: return QStringLiteral("nav.tasks.overdue");
    case TaskView::completed: return QStringLiteral("nav.tasks.completed");
    }
    return {};
}

QList<TaskItem> TasksState::tasks() const
{
    // The rows are parsed again on each call; keep the result when it is needed more than once.
    QList<TaskItem> out;
    out.reserve(m_list->rows().size());
    for (const QJsonObject& row : m_list->rows())
        out.append(TaskItem::fromJson(row));
    return out;
}

std::optional<qint64> TasksState::myId()
{
    const std::optional<Bootstrap>& bootstrap = AppState::instance().bootstrap();
    // An id of 0 counts as no user, the same as a missing bootstrap record.
    if (!bootstrap || bootstrap->user.id == 0)
        return std::nullopt;
    return bootstrap->user.id;
}

QueryMap TasksState::scopeQuery() const
{
    // The status is left out on purpose: loadCounts adds a different one to each of its counters.
    // For user 7 in the my view with priority "high" the result is assigned_to=7 and
    // priority=high.
    QueryMap query;
    if (m_view == TaskView::my) {
        if (const std::optional<qint64> me = myId())
            query.insert(QStringLiteral("assigned_to"), QString::number(*me));
    }
    if (m_assignee)
        query.insert(QStringLiteral("assigned_to"), QString::number(*m_assignee));
    if (m_priority)
        query.insert(QStringLiteral("priority"), *m_priority);
    return query;
}

void TasksState::setPriorityFilter(std::optional<QString> priority)
{
    m_priority = std::move(priority);
    refreshAll();
}

void TasksState::setAssigneeFilter(std::optional<qint64> userId)
{
    m_assignee = userId;
    refreshAll();
}

void TasksState::chooseStatus(std::optional<QString> status)
{
    // The counts do not depend on the chosen status, so they need no new pass here.
    m_list->chooseFilter(std::move(status));
}

void TasksState::refreshAll()
{
    // The first call starts the list and later ones refresh it, so setting a filter before the
    // list was started also starts it.
    if (!m_list->started())
        m_list->start();
    else
        spawn(m_list->refresh());
    spawn(loadCounts());
}

QCoro::Task<> TasksState::reloadAll()
{
    // A list not started yet has no reload to wait for: it is started and this ends at once,
    // without waiting for the rows.
    if (!m_list->started()) {
        refreshAll();
        co_return;
    }
    // The counts run on their own; the caller waits for the rows only.
    spawn(loadCounts());
    QCoro::Task<> reload = m_list->refresh();
    co_await std::move(reload);
}

// An overdue task past the first page of 100 would otherwise be missing: the view goes on
// through the pages while the server reports more.
void TasksState::continueOverdue()
{
    // Each finished page signals a change, which leads back here and asks for the next one. While
    // a page is loading nothing more is requested, and the end of the pages is left to loadMore,
    // as nothing here tests for it.
    if (m_view == TaskView::overdue && !m_list->loading())
        m_list->loadMore();
}

QCoro::Task<> TasksState::loadCounts()
{
    // Taken before the requests go out. If a filter changes twice quickly, the first pass finds
    // its ticket stale after the wait and leaves m_counts to the second.
    const LoadTicket ticket = m_countsGuard.begin();
    ListTotalsOptions counts;
    counts.endpoint = kTasks;
    counts.scope = scopeQuery();
    // The total has no status condition, so it may exceed the sum of the other three: cancelled
    // tasks, for one, have no counter of their own.
    counts.counters = {{QStringLiteral("total"), {}},
                       {QStringLiteral("pending"), {{kStatus, QStringLiteral("pending")}}},
                       {QStringLiteral("in_progress"), {{kStatus, QStringLiteral("in_progress")}}},
                       {QStringLiteral("completed"), {{kStatus, QStringLiteral("completed")}}}};
    QCoro::Task<ListTotals> load = loadListTotals(std::move(counts));
    const ListTotals totals = co_await std::move(load);
    if (!ticket)
        co_return;
    // A count that could not be read shows 0.
    m_counts = TaskCounts{totals.totalOr(QStringLiteral("total"), 0), totals.totalOr(QStringLiteral("pending"), 0),
                          totals.totalOr(QStringLiteral("in_progress"), 0), totals.totalOr(QStringLiteral("completed"), 0)};
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> TasksState::setStatus(qint64 taskId, QString status)
{
    const QJsonObject body{{kStatus, status}};
    // A QCoro task starts running when it is created, so the request is already on its way when
    // applyChange receives it.
    QCoro::Task<QJsonObject> call = ApiClient::instance().put(taskPath(taskId), body);
    QCoro::Task<std::optional<QString>> change = applyChange(std::move(call));
    co_return co_await std::move(change);
}

QCoro::Task<std::optional<QString>> TasksState::deleteTask(qint64 taskId)
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().del(taskPath(taskId));
    QCoro::Task<std::optional<QString>> change = applyChange(std::move(call));
    co_return co_await std::move(change);
}

// Nothing changes on the screen before the server has accepted: a refusal only gives its text.
QCoro::Task<std::optional<QString>> TasksState::applyChange(QCoro::Task<QJsonObject> call)
{
    // The current ticket, not a new one: a second change does not make the first stale, and both
    // run to their end.
    const LoadTicket ticket = m_actions.current();
    try {
        co_await std::move(call);
    } catch (const ApiException& e) {
        // Only an ApiException becomes a text for the caller; another exception passes on to
        // whoever awaits this.
        co_return e.error();
    }
    // The object may have gone during the request. The server has accepted the change, so this
    // still reports success, but no member may be touched.
    if (!ticket.ownerAlive())
        co_return std::nullopt;
    // Until the list shows the change, its rows still offer what was just done.
    QCoro::Task<> reload = reloadAll();
    co_await std::move(reload);
    co_return std::nullopt;
}

QCoro::Task<QJsonObject> TasksState::loadDetail(qint64 taskId)
{
    // Any standard exception ends in an empty object, and so does an answer whose "data" is
    // missing or not an object.
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(taskPath(taskId));
        const QJsonObject answer = co_await std::move(call);
        co_return answer.value(QStringLiteral("data")).toObject();
    } catch (const std::exception&) {
        co_return QJsonObject{};  // the detail is then drawn from the list row
    }
}

namespace {

// The due date is dereferenced unchecked, so callers must have made sure there is one. The source
// holds a TaskItem or a QJsonObject, depending on which overload of events made the item.
CalEvent eventOf(const TaskItem& task, bool overdue, std::any source)
{
    return CalEvent{*task.dueDate, task.title, false, QStringLiteral("task_alt"),
                    task.status == QLatin1String("completed"), overdue, false, std::move(source)};
}

}  // namespace

QList<CalEvent> TasksState::events(const QList<TaskItem>& tasks, const QDateTime& now)
{
    QList<CalEvent> out;
    for (const TaskItem& task : tasks)
        if (task.dueDate)
            out.append(eventOf(task, task.isOverdue(now), task));
    return out;
}

QList<CalEvent> TasksState::events(const QList<QJsonObject>& rows, const QDateTime& now)
{
    // A moment in local time costs the C library a look at the zone's file each time it is made
    // or compared, and a long answer's tasks share few due moments (the end of a day, a meeting's
    // hour): each is read, and put beside now, once.
    struct Moment {
        // None when the text could not be read as a date; that is remembered too, so the same text
        // is not tried again.
        std::optional<QDateTime> when;
        bool past = false;
    };
    // Keyed by the text as sent and kept for this call only. With 300 tasks due at the same
    // moment, the date is read once and found 299 times.
    QHash<QString, Moment> moments;
    const qint64 nowMs = now.toMSecsSinceEpoch();
    QList<CalEvent> out;
    out.reserve(rows.size());
    for (const QJsonObject& row : rows) {
        const QJsonValue due = row.value(QLatin1String("due_date"));
        if (isAbsent(due))
            continue;
        const QString text = asString(due);
        auto moment = moments.constFind(text);
        if (moment == moments.cend()) {
            std::optional<QDateTime> when = asDate(due);
            // Strictly earlier: a task due at exactly this millisecond is not past yet.
            const bool past = when && when->toMSecsSinceEpoch() < nowMs;
            moment = moments.insert(text, Moment{std::move(when), past});
        }
        if (!moment->when)
            continue;
        const TaskItem task = TaskItem::scheduleFromJson(row, moment->when);
        // The moment alone does not make a task overdue, since tasks that are no longer open share
        // it; openness is therefore tested per row.
        out.append(eventOf(task, task.isOpen() && moment->past, row));
    }
    return out;
}

qint64 TasksState::daysOverdue(const TaskItem& task, const QDateTime& now)
{
    if (!task.isOverdue(now))
        return 0;
    // The division drops the remainder: 50 hours late gives 2, and 23 hours late gives 0 just like
    // a task that is not overdue. The test above must come first, as the due date is dereferenced
    // here.
    return task.dueDate->secsTo(now) / (24 * 3600);
}

bool TasksState::isReadOnly(const TaskItem& task)
{
    // A status not listed here, including an unknown one, leaves the task editable.
    static const QStringList finished{QStringLiteral("completed"), QStringLiteral("cancelled"), QStringLiteral("rejected")};
    return finished.contains(task.status);
}

}  // namespace orvo
