// The home page's figures from its two lists at a fixed moment: the four counters, the calendar
// items' flags and the two upcoming lists (overdue first, at most ten), as one table of records.

#include "app_fixture.h"

#include "i18n/i18n.h"
#include "screens/home/dashboard_state.h"

#include <QJsonArray>
#include <QtTest>

using namespace orvo;

namespace {

// Noon on a Wednesday: "yesterday", "today" and "this week" are plain to read below.
const QDateTime kNow(QDate(2026, 3, 4), QTime(12, 0));

// Counted from kNow and not from the clock: at(0, 8) is 4 March at 08:00, four hours before "now",
// and at(-1, 18) is the evening of 3 March.
QString at(int days, int hour)
{
    return QDateTime(kNow.date().addDays(days), QTime(hour, 0)).toString(Qt::ISODate);
}

// An empty `due` leaves the key out altogether, which is how the tables below make an undated
// task.
QJsonObject task(qint64 id, const QString& status, const QString& due)
{
    QJsonObject t{{"id", id}, {"title", QStringLiteral("Task %1").arg(id)}, {"status", status}};
    if (!due.isEmpty())
        t.insert("due_date", due);
    return t;
}

// An empty `when` leaves out scheduled_at, but an empty title is still sent as an empty string;
// calendarItems uses that to test the replacement title.
QJsonObject action(qint64 id, const QString& status, const QString& when, const QString& title = QStringLiteral("Call"))
{
    QJsonObject a{{"id", id}, {"message_title", title}, {"status", status}, {"channel", "phone"}, {"is_read", false}};
    if (!when.isEmpty())
        a.insert("scheduled_at", when);
    return a;
}

// Rows go through fromJson, so the figures are tested on records read the way JSON rows are, dates
// as text included.
QList<TaskItem> tasksOf(const QJsonArray& rows)
{
    QList<TaskItem> out;
    for (const QJsonValue& row : rows)
        out.append(TaskItem::fromJson(row.toObject()));
    return out;
}

QList<ScheduledAction> actionsOf(const QJsonArray& rows)
{
    QList<ScheduledAction> out;
    for (const QJsonValue& row : rows)
        out.append(ScheduledAction::fromJson(row.toObject()));
    return out;
}

// Keeps the order of the items, because the tests check the order of the lines as well as their
// choice.
template <typename T>
QList<qint64> idsOf(const QList<T>& items)
{
    QList<qint64> ids;
    for (const T& i : items)
        ids.append(i.id);
    return ids;
}

}  // namespace

// These tests need no server: JSON rows become records, and the functions in the dashboard
// namespace get them together with kNow, so results do not change with the day of the run.
// Counters and upcoming lists go by the day, while calendar items go by the exact moment: a
// pending task due at 08:00 today is "today" in the figures table, but one due at 09:00 is overdue
// in calendarItems. A change to one rule should leave the other alone.
class DashboardRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { test::resetApp(); }

    void figures_data()
    {
        QTest::addColumn<QJsonArray>("tasks");
        QTest::addColumn<QJsonArray>("actions");
        QTest::addColumn<QList<int>>("counts");  // internal, customer, overdue, today
        QTest::addColumn<QList<qint64>>("taskLines");
        QTest::addColumn<QList<qint64>>("actionLines");

        // Task 1 gives the single "today"; neither task counts as internal, and task 2 is not
        // overdue although its day has passed.
        QTest::newRow("cancelled: due today counts, overdue does not")
            << QJsonArray{task(1, "cancelled", at(0, 15)), task(2, "cancelled", at(-1, 9))} << QJsonArray()
            << QList<int>{0, 0, 0, 1} << QList<qint64>() << QList<qint64>();
        QTest::newRow("completed today is not counted today")
            << QJsonArray{task(1, "completed", at(0, 15))} << QJsonArray() << QList<int>{0, 0, 0, 0} << QList<qint64>()
            << QList<qint64>();
        // Rejected is treated differently by each part: here it raises the overdue counter, while
        // the calendar shows it as done and not overdue.
        QTest::newRow("rejected: counted internal and overdue, never listed")
            << QJsonArray{task(1, "rejected", at(-2, 9))} << QJsonArray() << QList<int>{1, 0, 1, 0} << QList<qint64>()
            << QList<qint64>();
        // Tasks 2 and 6 are from earlier days, so they lead. Then 1 (7 March) comes before 3
        // (today), since list order is kept and nothing is sorted by date. Task 4, seven days
        // ahead, falls outside, and undated task 5 still counts among the six internal ones.
        QTest::newRow("overdue first, then this week, in list order; later and undated left out")
            << QJsonArray{task(1, "pending", at(3, 9)), task(2, "in_progress", at(-4, 9)), task(3, "pending", at(0, 8)),
                          task(4, "pending", at(7, 9)), task(5, "pending", QString()), task(6, "pending", at(-1, 18))}
            << QJsonArray() << QList<int>{6, 0, 2, 1} << QList<qint64>{2, 6, 1, 3} << QList<qint64>();
        QJsonArray twelve;
        // The due days go round: i = 1 gives -2, i = 2 gives -3, i = 3 gives -1. Expecting ids 1
        // to 10 therefore shows that overdue tasks are not sorted by date.
        for (int i = 1; i <= 12; ++i)
            twelve.append(task(i, "pending", at(-1 - i % 3, 9)));
        // Due tomorrow, so it would be listed if there were room; the overdue tasks have used up
        // the ten lines. The counters have no such limit and show 13 and 12.
        twelve.append(task(99, "pending", at(1, 9)));
        QTest::newRow("twelve overdue: ten lines, none upcoming")
            << twelve << QJsonArray() << QList<int>{13, 0, 12, 0} << QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}
            << QList<qint64>();
        QTest::newRow("a completed action yesterday: overdue counter only")
            << QJsonArray() << QJsonArray{action(1, "completed", at(-1, 10))} << QList<int>{0, 1, 1, 0} << QList<qint64>()
            << QList<qint64>();
        // All six count as customer. Action 3 is cancelled, 5 is eight days ahead and 6 has no
        // date, so 2 leads as overdue, followed by 1 and 4 in list order.
        QTest::newRow("actions: overdue first, then not done this week; done and later left out")
            << QJsonArray()
            << QJsonArray{action(1, "pending", at(2, 10)), action(2, "pending", at(-2, 10)), action(3, "cancelled", at(1, 9)),
                          action(4, "pending", at(0, 8)), action(5, "pending", at(8, 9)), action(6, "pending", QString())}
            << QList<int>{0, 6, 1, 1} << QList<qint64>() << QList<qint64>{2, 1, 4};
    }

    void figures()
    {
        QFETCH(QJsonArray, tasks);
        QFETCH(QJsonArray, actions);
        QFETCH(QList<int>, counts);
        QFETCH(QList<qint64>, taskLines);
        QFETCH(QList<qint64>, actionLines);
        const QList<TaskItem> t = tasksOf(tasks);
        const QList<ScheduledAction> a = actionsOf(actions);
        const DashboardCounts c = dashboard::counts(t, a, kNow);
        // The order must match the counts column: internal, customer, overdue, today. The extra
        // parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE((QList<int>{c.internal, c.customer, c.overdue, c.today}), counts);
        QCOMPARE(idsOf(dashboard::upcomingTasks(t, kNow)), taskLines);
        QCOMPARE(idsOf(dashboard::upcomingActions(a, kNow)), actionLines);
    }

    void calendarItems()
    {
        const QList<TaskItem> tasks = tasksOf({task(1, "rejected", at(-1, 9)), task(2, "pending", at(0, 9)),
                                               task(3, "pending", QString()), task(4, "in_progress", at(0, 15))});
        // No title, so the event must take the translated "ct.action" text. is_read is sent as the
        // number 1, which must be read as true, and the whatsapp channel must give the chat icon.
        QJsonObject read = action(7, "pending", at(-1, 9), QString());
        read.insert("is_read", 1);
        read.insert("channel", "whatsapp");
        const QList<ScheduledAction> actions = actionsOf({read, action(8, "completed", at(0, 9))});
        const QList<CalEvent> events = dashboard::events(tasks, actions, kNow);
        QCOMPARE(events.size(), 5);  // the undated task is left out; tasks come first
        struct Expected {
            QString title;
            bool customer, done, overdue, unread;
            QString icon;
        };
        // Being done rules out overdue: "Call" was set for 09:00 and noon has passed, yet it is
        // only done. The overdue counter differs here, as it includes yesterday's completed
        // action.
        const QList<Expected> expected{
            {"Task 1", false, true, false, false, "task_alt"},   // rejected: done, not overdue
            {"Task 2", false, false, true, false, "task_alt"},   // due 09:00 today, now is noon
            {"Task 4", false, false, false, false, "task_alt"},  // due later today
            {i18n::tr(QStringLiteral("ct.action")), true, false, true, false, "chat"},
            {"Call", true, true, false, true, "phone"},
        };
        // The size check above makes every index valid in `events` too.
        for (int i = 0; i < expected.size(); ++i) {
            const CalEvent& e = events.at(i);
            QCOMPARE(e.title, expected.at(i).title);
            QCOMPARE(e.isCustomer, expected.at(i).customer);
            QCOMPARE(e.done, expected.at(i).done);
            QCOMPARE(e.overdue, expected.at(i).overdue);
            QCOMPARE(e.unread, expected.at(i).unread);
            QCOMPARE(e.icon, expected.at(i).icon);
        }
        // Each event carries its full record in `source`. any_cast needs the exact type, so tasks
        // must be stored as TaskItem and actions as ScheduledAction; another type would throw.
        QCOMPARE(std::any_cast<TaskItem>(events.at(0).source).id, 1);
        QCOMPARE(std::any_cast<ScheduledAction>(events.at(4).source).id, 8);
    }

    void statusChoicesLeaveOutTheCurrentOne_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("choices");
        QTest::newRow("pending: all four") << "pending" << QStringList{"in_progress", "completed", "cancelled", "rejected"};
        // A task in progress is not offered pending again, so three choices remain.
        QTest::newRow("in progress") << "in_progress" << QStringList{"completed", "cancelled", "rejected"};
    }

    void statusChoicesLeaveOutTheCurrentOne()
    {
        QFETCH(QString, current);
        QFETCH(QStringList, choices);
        // Order counts: the buttons of the task's detail sheet are expected in this same order.
        QCOMPARE(dashboard::statusChoices(current), choices);
    }
};

QTEST_MAIN(DashboardRulesTest)
#include "test_dashboard_rules.moc"
