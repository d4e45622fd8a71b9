// The task list's state against the stand-in: the query of each view and filter, the four counts,
// the overdue view going through every page, the rows added page by page, the day counts and
// channels of a row, the detail's fallbacks, and a refused status change.

#include "app_fixture.h"
#include "tasks_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/automation_table.h"
#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "screens/tasks/task_texts.h"
#include "screens/tasks/tasks_state.h"
#include "widgets/list/entity_list_state.h"

#include <QJsonArray>
#include <QtTest>

using namespace orvo;

// Makes TaskView known to the meta-type system, through which the test tables hold their values.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(orvo::TaskView)

namespace {

// The path as the request log holds it; calls through ApiClient and the server's control commands
// use the shorter "/tasks".
const QString kTasks = QStringLiteral("/api/v1/tasks");

// Writes the clock time down to the second, without a time zone, the way the rows carry due_date.
QString local(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A row with just the fields the list and the overdue rule need; flags, assignee and reminder are
// absent.
QJsonObject taskRow(qint64 id, const QString& status, const QDateTime& due)
{
    return {{"id", id}, {"title", QStringLiteral("Task %1").arg(id)}, {"status", status}, {"priority", "medium"}, {"due_date", local(due)}};
}

// The logged query values are text, so the tests compare with "1" and "50", not with numbers.
QVariantMap queryOf(const QJsonObject& request)
{
    return request.value(QStringLiteral("query")).toObject().toVariantMap();
}

// List pages and counts go to the same path and differ by limit: a count asks for a single row, a
// page for 50 or 100. Anything with another limit than 1 is taken as a page.
QList<QJsonObject> listRequests(test::DevServer& server)
{
    QList<QJsonObject> out;
    for (const QJsonObject& r : test::requestsTo(server, kTasks))
        if (queryOf(r).value(QStringLiteral("limit")) != QStringLiteral("1"))
            out.append(r);
    return out;
}

// The other half of the split: one pass over the four counts adds four requests here.
QList<QJsonObject> countRequests(test::DevServer& server)
{
    QList<QJsonObject> out;
    for (const QJsonObject& r : test::requestsTo(server, kTasks))
        if (queryOf(r).value(QStringLiteral("limit")) == QStringLiteral("1"))
            out.append(r);
    return out;
}

// Keeps the order of the list, so a comparison also checks how the rows are sorted.
QList<qint64> ids(const QList<TaskItem>& tasks)
{
    QList<qint64> out;
    for (const TaskItem& t : tasks)
        out.append(t.id);
    return out;
}

}  // namespace

class TasksStateTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    // Checks started() as well as loading(), so a list that has not begun its first load does not
    // pass as idle. A timeout returns from this helper only: the test is marked as failed, yet its
    // next lines still run.
    void waitIdle(TasksState& state)
    {
        QTRY_VERIFY(state.list()->started() && !state.list()->loading());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    // Runs before each data row too, so every row of a table starts with fresh tasks.
    void init() { QVERIFY(test::resetTasks(m_server)); }

    // An empty text or an assignee of 0 means that the filter is not set. The values of a row must
    // follow the order and the exact types of the columns, hence qint64(0) rather than a plain 0.
    void queryByViewAndFilter_data()
    {
        QTest::addColumn<TaskView>("view");
        QTest::addColumn<QString>("priority");
        QTest::addColumn<qint64>("assignee");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QVariantMap>("expected");
        // The map is sorted by key, so the order in which a row lists its entries does not matter.
        const auto q = [](std::initializer_list<std::pair<QString, QVariant>> entries) {
            QVariantMap map;
            for (const auto& [k, v] : entries)
                map.insert(k, v);
            return map;
        };
        QTest::newRow("all") << TaskView::all << "" << qint64(0) << "" << q({{"page", "1"}, {"limit", "50"}});
        // The user signed in by init() has the id 1.
        QTest::newRow("my: the signed-in user")
            << TaskView::my << "" << qint64(0) << "" << q({{"assigned_to", "1"}, {"page", "1"}, {"limit", "50"}});
        // Being overdue is decided from the rows, not asked of the server, so this view sends no
        // status and takes larger pages.
        QTest::newRow("overdue: 100, no status") << TaskView::overdue << "" << qint64(0) << "" << q({{"page", "1"}, {"limit", "100"}});
        QTest::newRow("completed") << TaskView::completed << "" << qint64(0) << ""
                                   << q({{"page", "1"}, {"limit", "50"}, {"status", "completed"}});
        // The chosen assignee takes the place of the user's own id; the two are never sent
        // together.
        QTest::newRow("assignee replaces my user")
            << TaskView::my << "" << qint64(2) << "" << q({{"assigned_to", "2"}, {"page", "1"}, {"limit", "50"}});
        QTest::newRow("priority and chip") << TaskView::all << "high" << qint64(0) << "in_progress"
                                           << q({{"priority", "high"}, {"status", "in_progress"}, {"page", "1"}, {"limit", "50"}});
        // Both drop-downs add to the status that the view itself fixes.
        QTest::newRow("completed view ignores no chip, keeps its status")
            << TaskView::completed << "low" << qint64(4) << ""
            << q({{"priority", "low"}, {"assigned_to", "4"}, {"status", "completed"}, {"page", "1"}, {"limit", "50"}});
    }

    // The state loads once without filters and again as each filter is set, so the log holds
    // several queries, and the one that matters is the newest.
    void queryByViewAndFilter()
    {
        QFETCH(TaskView, view);
        QFETCH(QString, priority);
        QFETCH(qint64, assignee);
        QFETCH(QString, chip);
        QFETCH(QVariantMap, expected);
        TasksState state(view);
        state.refreshAll();
        waitIdle(state);
        // Filters that are not set are left untouched, so such a row is judged by its very first
        // load.
        if (!priority.isEmpty())
            state.setPriorityFilter(priority);
        if (assignee)
            state.setAssigneeFilter(assignee);
        if (!chip.isEmpty())
            state.chooseStatus(chip);
        QTRY_VERIFY(!state.list()->loading() && state.counts());
        // The first page of the latest query (the overdue view goes on to the next pages).
        QList<QJsonObject> firstPages;
        for (const QJsonObject& r : listRequests(m_server))
            if (queryOf(r).value("page") == QStringLiteral("1"))
                firstPages.append(r);
        QVERIFY(!firstPages.isEmpty());
        // With both priority and assignee set, only the last load carries the two together.
        QCOMPARE(queryOf(firstPages.last()), expected);
    }

    // Without a known user the query has no assigned_to at all, rather than an empty or zero one.
    // A chosen assignee still works. Nothing is loaded here; only the query map is looked at.
    void myViewWithoutUserSendsNoAssignee()
    {
        test::resetApp(m_server);  // signed out: no bootstrap record, no user id
        TasksState state(TaskView::my);
        QVERIFY(!TasksState::myId());
        QVERIFY(state.scopeQuery().isEmpty());
        state.setAssigneeFilter(3);
        QCOMPARE(state.scopeQuery(), (QueryMap{{"assigned_to", "3"}}));
    }

    // Follows the running total of count requests: 4 after the first load, still 4 after a chip, 8
    // after a second pass, and 12 after a drop-down. Each step relies on the one before it.
    void counts()
    {
        TasksState state(TaskView::my);
        state.refreshAll();
        QTRY_VERIFY(state.counts());
        const QList<QJsonObject> sent = countRequests(m_server);
        QCOMPARE(sent.size(), 4);
        // Sent side by side, so they may arrive in any order.
        QStringList statuses;
        for (const QJsonObject& request : sent) {
            // The request for the total has no status, which reads as an empty text and sorts
            // first in the list below.
            statuses.append(queryOf(request).value("status").toString());
            QCOMPARE(queryOf(request).value("assigned_to").toString(), QStringLiteral("1"));
        }
        statuses.sort();
        QCOMPARE(statuses, (QStringList{QString(), "completed", "in_progress", "pending"}));
        const TaskCounts first = *state.counts();
        // The total may be larger than the sum, since tasks can have other statuses, such as
        // rejected.
        QVERIFY(first.total >= first.pending + first.inProgress + first.completed);
        // The failure check below needs these to be above zero: a count that was 0 already would
        // not show that it had been zeroed.
        QVERIFY(first.pending > 0 && first.inProgress > 0 && first.completed > 0);

        // The chips leave the counts alone.
        waitIdle(state);
        state.chooseStatus(QStringLiteral("pending"));
        waitIdle(state);
        QCOMPARE(countRequests(m_server).size(), 4);

        // A failed count reads 0; the others are still asked for and read. Which of the four
        // meets the failure is the one the server happens to take first.
        test::controlOk(m_server, QStringLiteral("fail-next"), {{"status", 500}, {"body", QJsonObject{{"success", false}, {"error", "Down"}}}, {"path", "/tasks"}});
        // The list is idle by now, so the single prepared failure can only meet one of the four
        // counts and not a page of rows.
        test::runTask(state.loadCounts());
        QCOMPARE(countRequests(m_server).size(), 8);
        const TaskCounts after = *state.counts();
        const QList<std::pair<qint64, qint64>> pairs{
            {after.total, first.total}, {after.pending, first.pending}, {after.inProgress, first.inProgress}, {after.completed, first.completed}};
        int zeroed = 0;
        for (const auto& [now, before] : pairs) {
            // No task has changed since the first pass, so a count that differs must be the failed
            // one, and it has to read exactly 0.
            if (now != before) {
                QCOMPARE(now, 0);
                ++zeroed;
            }
        }
        QCOMPARE(zeroed, 1);

        // A drop-down reloads list and counts.
        state.setPriorityFilter(QStringLiteral("urgent"));
        // The setter returns before its requests are out, so the test waits for the count to reach
        // 8 + 4.
        QTRY_COMPARE(countRequests(m_server).size(), 12);
        QCOMPARE(queryOf(countRequests(m_server).last()).value("priority").toString(), QStringLiteral("urgent"));
    }

    // Only the newest count pass sets the cards.
    void staleCountsAreDropped()
    {
        // The older pass starts first but has one answer held back for 600 ms, so the pass of the
        // new filter can finish before it.
        TasksState state(TaskView::all);
        test::controlOk(m_server, QStringLiteral("delay-next"), {{"ms", 600}, {"path", "/tasks"}});
        auto slow = state.loadCounts();
        state.setPriorityFilter(QStringLiteral("low"));
        QTRY_VERIFY(state.counts());
        // Lets the older pass run to its end before the cards are read; otherwise they would be
        // checked before it had a chance to overwrite them.
        test::runTask(std::move(slow));
        const TaskCounts low = *state.counts();
        // The cards hold the pass of the low priority, not the older pass over every task.
        const QJsonObject lowTotal = test::runTask(
            ApiClient::instance().get(QStringLiteral("/tasks"), QueryMap{{"priority", "low"}, {"limit", "1"}}));
        QCOMPARE(low.total, lowTotal.value("pagination").toObject().value("total").toInteger());
        // Rules out a 0, which a failed count would also give, and a number as large as the
        // unfiltered pass would bring.
        QVERIFY(low.total > 0 && low.total < 150);
    }

    // The overdue view goes through every page of 100 and keeps the overdue rows of each.
    void overdueGoesThroughThePages()
    {
        // The 230 rows make pages of 100, 100 and 30, with one overdue row in each: 5, 110 and
        // 229. Row 6 is just as late but completed, so it must not appear.
        const QDateTime now = QDateTime::currentDateTime();
        QJsonArray rows;
        for (qint64 id = 1; id <= 230; ++id) {
            const bool late = id == 5 || id == 110 || id == 229;
            rows.append(taskRow(id, id == 6 ? "completed" : "pending", now.addDays(late || id == 6 ? -2 : 3)));
        }
        test::controlOk(m_server, QStringLiteral("set-tasks"), {{"tasks", rows}});
        // Empties the log so that it starts with the requests of this view.
        m_server.control(QStringLiteral("clear-requests"));
        TasksState state(TaskView::overdue);
        state.refreshAll();
        // No loadMore() is called here: the view asks for the further pages by itself, even though
        // the first one already gave it a row to show.
        QTRY_COMPARE(listRequests(m_server).size(), 3);
        waitIdle(state);
        QCOMPARE(ids(state.tasks()), (QList<qint64>{5, 110, 229}));
        const QList<QJsonObject> sent = listRequests(m_server);
        // The pages are asked for in order, which also keeps the rows found in order.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(queryOf(sent[i]).value("page").toString(), QString::number(i + 1));
            QCOMPARE(queryOf(sent[i]).value("limit").toString(), QStringLiteral("100"));
            QVERIFY(!queryOf(sent[i]).contains("status"));
        }
        QVERIFY(!state.list()->hasMore());
    }

    // Other views stop after a page and go on only when told to: 50 rows, then 100, then the last
    // 20.
    void pagesOf120()
    {
        const QDateTime now = QDateTime::currentDateTime();
        QJsonArray rows;
        for (qint64 id = 1; id <= 120; ++id)
            rows.append(taskRow(id, "pending", now.addDays(1)));
        test::controlOk(m_server, QStringLiteral("set-tasks"), {{"tasks", rows}});
        TasksState state(TaskView::all);
        state.refreshAll();
        waitIdle(state);
        QCOMPARE(state.tasks().size(), 50);
        // The wait that follows relies on loading() being on as soon as loadMore() returns;
        // otherwise it would pass at once with the old rows.
        state.list()->loadMore();
        waitIdle(state);
        QCOMPARE(state.tasks().size(), 100);
        state.list()->loadMore();
        waitIdle(state);
        QCOMPARE(state.tasks().size(), 120);
        // Further pages are added at the end, so the last row is the last one of the server's
        // list.
        QCOMPARE(state.tasks().last().id, 120);
        QVERIFY(!state.list()->hasMore());
    }

    // A negative hoursLate is a due date still ahead. Days count only when whole: 23 hours give 0
    // although the task is overdue, and 49 hours give 2. The 100 hours of the closed tasks would
    // be 4 days if they were open.
    void daysOverdue_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("hoursLate");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<bool>("overdue");
        QTest::newRow("23 h: overdue, no day count") << "pending" << 23 << qint64(0) << true;
        QTest::newRow("49 h: two days") << "in_progress" << 49 << qint64(2) << true;
        QTest::newRow("not yet due") << "pending" << -5 << qint64(0) << false;
        QTest::newRow("completed is never overdue") << "completed" << 100 << qint64(0) << false;
        QTest::newRow("rejected is never overdue") << "rejected" << 100 << qint64(0) << false;
    }

    // The day count, the overdue flag, the subtitle and the calendar item are all derived from the
    // same task and must agree. One moment is passed to each of them, so the time the test takes
    // cannot move a result over a limit.
    void daysOverdue()
    {
        QFETCH(QString, status);
        QFETCH(int, hoursLate);
        QFETCH(qint64, days);
        QFETCH(bool, overdue);
        const QDateTime now = QDateTime::currentDateTime();
        TaskItem task;
        task.status = status;
        // The sign is turned: 23 gives a date 23 hours back, and -5 one five hours ahead.
        task.dueDate = now.addSecs(-qint64(hoursLate) * 3600);
        QCOMPARE(TasksState::daysOverdue(task, now), days);
        QCOMPARE(task.isOverdue(now), overdue);
        const QString subtitle = taskSubtitle(task, true, now);
        // The subtitle names the days exactly when there is at least one, so a task 23 hours late
        // does not read as zero days overdue.
        QCOMPARE(subtitle.contains(i18n::trCount(QStringLiteral("tasks.daysOverdue"), days)), days >= 1);
        const QList<CalEvent> events = TasksState::events({task}, now);
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().overdue, overdue);
        // Rejected tasks are neither overdue nor done; only completed ones count as done.
        QCOMPARE(events.first().done, status == QLatin1String("completed"));
    }

    void channels_data()
    {
        QTest::addColumn<bool>("reminder");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no reminder: none") << false << QStringList{};
        QTest::newRow("reminder: 1, 0, absent") << true << QStringList{"bell", "email"};
    }

    // Channels belong to a reminder: without one the list is empty, whatever the flags say. With
    // one, an explicit 0 removes a channel and an absent flag leaves it on, so email is listed
    // though the record does not name it.
    void channels()
    {
        QFETCH(bool, reminder);
        QFETCH(QStringList, expected);
        TaskItem task = TaskItem::fromJson({{"id", 1}, {"notify_bell", 1}, {"notify_sms", 0}});
        if (reminder)
            task.reminderAt = QDateTime::currentDateTime();
        QStringList keys;
        for (const TaskChannel& c : taskChannels(task))
            keys.append(c.key);
        QCOMPARE(keys, expected);
    }

    // A task without a due date has no place in the calendar and is skipped. The undated one is
    // put first, so the single item left must have come from the second.
    void calendarSkipsUndated()
    {
        TaskItem dated;
        dated.id = 1;
        dated.dueDate = QDateTime::currentDateTime();
        TaskItem undated;
        undated.id = 2;
        const QList<CalEvent> events = TasksState::events({undated, dated}, QDateTime::currentDateTime());
        QCOMPARE(events.size(), 1);
        // The item carries the task it was made from. The cast throws if the source holds another
        // type, and for a list of raw rows that type is QJsonObject.
        QCOMPARE(std::any_cast<TaskItem>(events.first().source).id, 1);
        QVERIFY(!events.first().isCustomer);
    }

    void calendarFromRowsReadsAsFromTasks()
    {
        // An open task due yesterday, a completed one, one without a date, and one whose status is
        // missing (pending by default) due in a day: the rows' items agree with the tasks' items.
        const QDateTime now = QDateTime::currentDateTime();
        const QString yesterday = now.addDays(-1).toString(Qt::ISODate);
        const QList<QJsonObject> rows{
            {{"id", 1}, {"title", "Call back"}, {"status", "pending"}, {"due_date", yesterday}, {"description", "x"}},
            {{"id", 2}, {"title", "Done"}, {"status", "completed"}, {"due_date", yesterday}},
            {{"id", 3}, {"title", "Undated"}, {"status", "pending"}},
            {{"id", 4}, {"title", "Later"}, {"due_date", now.addDays(1).toString(Qt::ISODate)}},
        };
        QList<TaskItem> tasks;
        for (const QJsonObject& row : rows)
            tasks.append(TaskItem::fromJson(row));
        // The same call is made once with raw rows and once with parsed tasks; the two differ in
        // what each item keeps as its source.
        const QList<CalEvent> fromRows = TasksState::events(rows, now);
        const QList<CalEvent> fromTasks = TasksState::events(tasks, now);
        QCOMPARE(fromRows.size(), 3);
        QCOMPARE(fromRows.size(), fromTasks.size());
        // Four rows give three items, as the undated row 2 is skipped: items 0, 1 and 2 belong to
        // rows 0, 1 and 3, which the index in the last check allows for.
        for (int i = 0; i < fromRows.size(); ++i) {
            QCOMPARE(fromRows.at(i).at, fromTasks.at(i).at);
            QCOMPARE(fromRows.at(i).title, fromTasks.at(i).title);
            QCOMPARE(fromRows.at(i).done, fromTasks.at(i).done);
            QCOMPARE(fromRows.at(i).overdue, fromTasks.at(i).overdue);
            // The item opens its whole row.
            QCOMPARE(std::any_cast<QJsonObject>(fromRows.at(i).source), rows.at(i < 2 ? i : 3));
        }
        QCOMPARE(QList<bool>({fromRows.at(0).overdue, fromRows.at(1).overdue, fromRows.at(2).overdue}),
                 QList<bool>({true, false, false}));
        QVERIFY(fromRows.at(1).done);
    }

    // The detail is built from the server's record when there is one and from the list row when
    // that record is empty. The two are not merged field by field.
    void detailFallsBackOnTheRow()
    {
        TaskItem row = TaskItem::fromJson({{"id", 7}, {"title", "Row title"}, {"status", "cancelled"}, {"assigned_first_name", "Ani"},
                                           {"created_first_name", "Lilit"}, {"reminder_at", "2026-03-14 09:00:00"}});
        const TaskDetail fromRow = taskDetail(row, {});
        QCOMPARE(fromRow.title, QStringLiteral("Row title"));
        // Gives a marker of its own for a label that is not there, so a row left out can be told
        // from one shown with an empty value.
        const auto value = [](const TaskDetail& d, const QString& label) {
            for (const auto& [l, v] : d.rows)
                if (l == label)
                    return v;
            return QStringLiteral("<absent>");
        };
        const QString channels = i18n::auto2::tr2(QStringLiteral("a2.notifyChannels"));
        QCOMPARE(value(fromRow, i18n::tr("contacts.assignedTo")), QStringLiteral("Ani"));
        // The creator's name has a different key in each source: created_first_name in the list
        // row, creator_first_name in the server's record.
        QCOMPARE(value(fromRow, i18n::auto2::tr2("a2.creator")), QStringLiteral("Lilit"));
        QCOMPARE(value(fromRow, channels).count(QStringLiteral(", ")), 2);  // all three on
        // The completion line is left out, not shown empty, while there is no completion date.
        QCOMPARE(value(fromRow, i18n::auto2::tr2("a2.completedAt")), QStringLiteral("<absent>"));

        const TaskDetail fromServer = taskDetail(
            row, {{"title", "Server title"}, {"creator_first_name", "Aram"}, {"notify_bell", 0}, {"notify_sms", 0}, {"notify_email", 0},
                  {"completed_at", "2026-03-15T10:00:00Z"}});
        QCOMPARE(fromServer.title, QStringLiteral("Server title"));
        QCOMPARE(value(fromServer, i18n::tr("contacts.assignedTo")), QString());  // the server's record has none
        QCOMPARE(value(fromServer, i18n::auto2::tr2("a2.creator")), QStringLiteral("Aram"));
        // With every flag at 0 the line stays and says that notifications are off.
        QCOMPARE(value(fromServer, channels), i18n::auto2::tr2(QStringLiteral("a2.notifyOff")));
        QVERIFY(value(fromServer, i18n::auto2::tr2("a2.completedAt")) != QStringLiteral("<absent>"));

        // Against the stand-in: the one-task record, and a failure gives the empty map.
        const QJsonObject detail = test::runTask(TasksState::loadDetail(900));
        QCOMPARE(detail.value("id").toInt(), 900);
        QVERIFY(detail.contains("creator_first_name"));
        // An empty map is what makes taskDetail() fall back on the row, so a failed load still
        // leaves something to show.
        QVERIFY(test::runTask(TasksState::loadDetail(123456)).isEmpty());
    }

    // The server decides: a refused change shows its text and changes nothing.
    void refusedStatusChange()
    {
        QVERIFY(test::resetAndSignIn(m_server, QStringLiteral("manager@orvo.example"), QStringLiteral("manager1234")));
        TasksState state(TaskView::all);
        state.refreshAll();
        QTRY_VERIFY(state.counts());
        // Everything has to settle before the requests are counted, or a late page could pass for
        // a reload.
        waitIdle(state);
        const QList<QJsonObject> before = state.list()->rows();
        const qsizetype gets = test::requestsTo(m_server, kTasks).size();
        const std::optional<QString> refused = test::runTask(state.setStatus(before.first().value("id").toInteger(), "completed"));
        QVERIFY(refused);
        const QList<QJsonObject> log = test::requestLog(m_server);
        // The change is the last request in the log, so nothing was asked for after the refusal.
        QCOMPARE(log.last().value("method").toString(), QStringLiteral("PUT"));
        QVERIFY(!refused->isEmpty());
        QCOMPARE(test::requestsTo(m_server, kTasks).size(), gets);  // no reload
        QCOMPARE(state.list()->rows(), before);
        // A refused delete follows the same rule: it returns a text and the row stays in the list.
        const std::optional<QString> notRemoved = test::runTask(state.deleteTask(before.first().value("id").toInteger()));
        QVERIFY(notRemoved);
        QCOMPARE(state.list()->rows(), before);
    }

    void statusChangeReloads()
    {
        TasksState state(TaskView::all);
        state.refreshAll();
        QTRY_VERIFY(state.counts());
        waitIdle(state);
        // A copy, since the reload replaces the state's rows while the iterator found below still
        // points into this list.
        const QList<TaskItem> before = state.tasks();
        const auto open = std::find_if(before.cbegin(), before.cend(), [](const TaskItem& t) { return t.isOpen(); });
        QVERIFY(open != before.cend());
        // An empty optional means that the server accepted the change.
        QVERIFY(!test::runTask(state.setStatus(open->id, "completed")));
        QTRY_VERIFY(!state.list()->loading());
        waitIdle(state);
        for (const TaskItem& t : state.tasks())
            if (t.id == open->id)
                QCOMPARE(t.status, QStringLiteral("completed"));
    }
};

QTEST_MAIN(TasksStateTest)
#include "test_tasks_state.moc"
