// The customer actions page without widgets: the ranges on a fixed clock with their boundaries,
// counts, filters and calendar items, the commands each set of rights offers, and against the
// stand-in the load (the newest of overlapping loads wins), the read mark that stays whatever the
// server says, completion in place and removal of every row with the id.

#include "app_fixture.h"
#include "task_runner.h"

#include "screens/tasks/customer_tasks_state.h"
#include "utils/spawn.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using namespace orvo;

namespace {

// A Wednesday afternoon; its midnight begins "today".
const QDateTime kNow(QDate(2026, 3, 4), QTime(15, 20));
// The range cases are offsets from this midnight and not from kNow, since the ranges go by
// calendar day: 00:00 is over 15 hours before kNow and still today.
const QDateTime kMidnight(QDate(2026, 3, 4), QTime(0, 0));

// Builds an action in memory, without the server, with only the fields that ranges, filters and
// commands look at. The defaults make an open phone action with id 1.
ScheduledAction actionAt(std::optional<QDateTime> at, const QString& status = QStringLiteral("pending"),
                         const QString& channel = QStringLiteral("phone"), qint64 id = 1)
{
    ScheduledAction a;
    a.id = id;
    a.channel = channel;
    a.status = status;
    a.scheduledAt = std::move(at);
    return a;
}

QJsonObject row(qint64 id, const QDateTime& at, bool read = true, const QString& status = QStringLiteral("pending"))
{
    return {{"id", id}, {"type", "scheduled_action"}, {"message_title", QStringLiteral("Action %1").arg(id)},
            {"channel", "phone"}, {"status", status}, {"is_read", read}, {"scheduled_at", at.toString(Qt::ISODate)}};
}

const QString kActions = QStringLiteral("/api/v1/customer-interactions/communications");

}  // namespace

class CustomerTasksStateTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    // Replaces the rows the server will answer with and empties its request log. When called in
    // the middle of a test it therefore also restarts the request counts.
    void plant(const QJsonArray& rows)
    {
        test::controlOk(m_server, QStringLiteral("set-notifications"), {{"items", QJsonArray()}, {"scheduled", rows}});
        m_server.control(QStringLiteral("clear-requests"));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { QVERIFY(test::resetAndSignIn(m_server)); }

    void ranges_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("at");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("range");  // the one range it falls in, or "" for none
        QTest::addColumn<bool>("overdue");   // the red mark of cards, the detail and the calendar
        QTest::addColumn<bool>("inCalendar");

        using O = std::optional<QDateTime>;
        // Earlier than kNow by 15 h 20 min but not overdue: an action becomes overdue when its day
        // has ended, not when its hour has passed.
        QTest::newRow("today 00:00") << O(kMidnight) << "pending" << "today" << false << true;
        // 86399 is 24 * 3600 - 1, the last second that still belongs to today.
        QTest::newRow("today 23:59:59") << O(kMidnight.addSecs(86399)) << "pending" << "today" << false << true;
        QTest::newRow("yesterday 23:59") << O(kMidnight.addSecs(-60)) << "pending" << "overdue" << true << true;
        // The range and the red mark part here: a finished action of yesterday still falls in the
        // "overdue" range but is not marked red. The rejected one below behaves the same.
        QTest::newRow("yesterday, completed") << O(kMidnight.addSecs(-3600)) << "completed" << "overdue" << false << true;
        QTest::newRow("last week, rejected") << O(kMidnight.addDays(-7)) << "rejected" << "overdue" << false << true;
        // 86400 s after midnight is the first instant of tomorrow, so "upcoming" starts exactly
        // where "today" ends, with no gap or overlap.
        QTest::newRow("+24 h") << O(kMidnight.addSecs(86400)) << "pending" << "upcoming" << false << true;
        QTest::newRow("+7x24 h less a second") << O(kMidnight.addSecs(7 * 86400 - 1)) << "pending" << "upcoming" << false << true;
        // The end of the week is exclusive: 604799 s after midnight is still upcoming, 604800 s is
        // in no range. Such an action shows under "all" and in the calendar only.
        QTest::newRow("+7x24 h") << O(kMidnight.addSecs(7 * 86400)) << "pending" << "" << false << true;
        // Without a date an action is in no range, is not overdue and has no place in the
        // calendar, though "all" still lists it.
        QTest::newRow("undated") << O() << "pending" << "" << false << false;
        // The zone the server wrote does not matter: the same instant.
        QTest::newRow("today, in another zone") << O(kMidnight.addSecs(3600).toOffsetFromUtc(-11 * 3600)) << "pending"
                                                << "today" << false << true;
    }

    // Puts one action through every function that sorts by time, so that the predicates, the
    // counts, the filter and the calendar can't come to disagree about a boundary.
    void ranges()
    {
        QFETCH(std::optional<QDateTime>, at);
        QFETCH(QString, status);
        QFETCH(QString, range);
        QFETCH(bool, overdue);
        QFETCH(bool, inCalendar);
        const ScheduledAction a = actionAt(at, status);
        // range names at most one of the three, so these lines also prove that the ranges exclude
        // each other.
        QCOMPARE(customer_tasks::isToday(a, kNow), range == u"today");
        QCOMPARE(customer_tasks::isPast(a, kNow), range == u"overdue");
        QCOMPARE(customer_tasks::isUpcomingWeek(a, kNow), range == u"upcoming");
        // isOverdue() takes the status into account and isPast() does not: for "yesterday,
        // completed" the former is false and the latter true.
        QCOMPARE(a.isOverdue(kNow), overdue);
        const CustomerTaskCounts counts = customer_tasks::counts({a}, kNow);
        // The members are total, today, overdue and upcoming. "yesterday 23:59" gives {1, 0, 1,
        // 0}, and "+7x24 h" gives {1, 0, 0, 0}.
        QCOMPARE(counts, (CustomerTaskCounts{1, range == u"today" ? 1 : 0, range == u"overdue" ? 1 : 0,
                                             range == u"upcoming" ? 1 : 0}));
        for (const QString& r : customer_tasks::ranges())
            QCOMPARE(customer_tasks::filtered({a}, std::nullopt, r, kNow).size(), qsizetype(r == u"all" || r == range));
        const QList<CalEvent> events = customer_tasks::events({a}, kNow);
        QCOMPARE(events.size(), qsizetype(inCalendar));
        if (inCalendar) {
            // The event carries the red mark, which depends on the status, and not the range.
            QCOMPARE(events.first().overdue, overdue);
            QCOMPARE(events.first().done, a.isDone());
            QVERIFY(events.first().isCustomer);
        }
    }

    void filtersKeepOrderAndCountEverything()
    {
        // By id: 1 is today at 01:00, 2 is yesterday and completed, 3 is undated, and 4 is the day
        // after tomorrow. All but 2 are email.
        const QList<ScheduledAction> items{
            actionAt(kMidnight.addSecs(3600), "pending", "email", 1), actionAt(kMidnight.addSecs(-60), "completed", "phone", 2),
            actionAt(std::nullopt, "pending", "email", 3), actionAt(kMidnight.addDays(2), "pending", "email", 4)};
        CustomerTasksState state;
        state.setNowForTesting(kNow);
        QSignalSpy changed(&state, &CustomerTasksState::changed);
        auto ids = [](const QList<ScheduledAction>& list) {
            QList<qint64> out;
            for (const ScheduledAction& a : list)
                out.append(a.id);
            return out;
        };
        // Action 3 stays, since "all" does not ask for a date, and the order of the list is kept.
        QCOMPARE(ids(customer_tasks::filtered(items, QStringLiteral("email"), QStringLiteral("all"), kNow)), (QList<qint64>{1, 3, 4}));
        QCOMPARE(ids(customer_tasks::filtered(items, QStringLiteral("email"), QStringLiteral("upcoming"), kNow)), (QList<qint64>{4}));
        QVERIFY(customer_tasks::filtered(items, QStringLiteral("telegram"), QStringLiteral("all"), kNow).isEmpty());
        // Action 1 is today, 2 overdue although completed, and 4 upcoming. The undated action 3 is
        // seen in the total alone, so the parts add up to 3 and not to 4.
        QCOMPARE(customer_tasks::counts(items, kNow), (CustomerTaskCounts{4, 1, 1, 1}));
        // The state keeps its choices; "all" channels is no filter; an unknown range is refused.
        state.setChannelFilter(QStringLiteral("email"));
        state.setRange(QStringLiteral("overdue"));
        state.setRange(QStringLiteral("later"));
        QCOMPARE(state.range(), QStringLiteral("overdue"));
        state.setChannelFilter(std::nullopt);
        QVERIFY(!state.channelFilter());
        // The channel, the range "overdue" and the cleared channel each signal once. The refused
        // range "later" signals nothing.
        QCOMPARE(changed.size(), 3);
    }

    void commands_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QList<CustomerTaskCommand>>("expected");
        using C = CustomerTaskCommand;
        // Completing depends on the status alone and not on any right.
        QTest::newRow("open, no rights") << "pending" << false << false << QList<C>{C::complete};
        // "in_progress" counts as open just like "pending". The list is compared in order:
        // complete, edit, remove.
        QTest::newRow("open, all rights") << "in_progress" << true << true << QList<C>{C::complete, C::edit, C::remove};
        // An empty list is what leaves a finished action without a menu.
        QTest::newRow("done, no rights: no menu") << "completed" << false << false << QList<C>{};
        QTest::newRow("cancelled, edit only") << "cancelled" << true << false << QList<C>{C::edit};
        QTest::newRow("rejected, delete only") << "rejected" << false << true << QList<C>{C::remove};
    }

    void commands()
    {
        QFETCH(QString, status);
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        QFETCH(QList<CustomerTaskCommand>, expected);
        QCOMPARE(customer_tasks::commands(actionAt(kNow, status), CustomerTaskRights{false, edit, remove}), expected);
    }

    void loadsEveryActionOnce()
    {
        plant({row(5, kNow), row(6, kNow.addDays(-2))});
        CustomerTasksState state;
        // A new state counts as loading even before load() is called, so there is no moment in
        // which it looks empty.
        QVERIFY(state.loading());
        test::runTask(state.load());
        QVERIFY(!state.loading());
        QVERIFY(!state.error());
        QCOMPARE(state.items().size(), 2);
        const QList<QJsonObject> sent = test::requestsTo(m_server, kActions);
        QCOMPARE(sent.size(), 1);
        // The type is the only query member: ranges and channels are filtered on the client and
        // never asked of the server.
        QCOMPARE(sent.first().value("query").toObject(), (QJsonObject{{"type", "scheduled_action"}}));
    }

    void failedLoadKeepsRowsAndTellsWhy()
    {
        plant({row(5, kNow)});
        CustomerTasksState state;
        test::runTask(state.load());
        // Only the second load fails. The first has filled the list, which must survive, and the
        // third goes through and clears the error.
        m_server.control(QStringLiteral("fail-next"), {{"status", 500}, {"path", "/customer-interactions/communications"}});
        test::runTask(state.load());
        QVERIFY(state.error());
        // No error text was given to the failing answer, so the state has to come up with a
        // message of its own.
        QVERIFY(!state.error()->isEmpty());
        QCOMPARE(state.items().size(), 1);
        QVERIFY(!state.loading());
        test::runTask(state.load());
        QVERIFY(!state.error());
    }

    void olderSlowerLoadIsIgnored()
    {
        plant({row(5, kNow)});
        CustomerTasksState state;
        m_server.control(QStringLiteral("delay-next"), {{"ms", 800}, {"path", "/customer-interactions/communications"}});
        spawn(state.load());  // the slow one
        // The slow request must have reached the server before anything else happens. Otherwise
        // the second load could take the delay meant for it.
        QTRY_COMPARE(test::requestsTo(m_server, kActions).size(), 1);
        plant({row(7, kNow), row(8, kNow)});
        test::runTask(state.load());
        QCOMPARE(state.items().size(), 2);
        QVERIFY(!state.loading());
        // The slow one is answered only now, with other rows, and changes nothing.
        plant({row(9, kNow)});
        QSignalSpy changed(&state, &CustomerTasksState::changed);
        // 1500 ms outlasts the 800 ms delay, so the late answer arrives within the wait. It must
        // not even emit changed().
        QVERIFY(!changed.wait(1500));
        QCOMPARE(state.items().first().id, 7);
        QVERIFY(!state.loading());
    }

    void spinnerEndsWithTheNewestLoad()
    {
        plant({row(5, kNow)});
        CustomerTasksState state;
        m_server.control(QStringLiteral("delay-next"), {{"ms", 300}, {"path", "/customer-interactions/communications"}});
        // Kept as a task instead of being spawned, so that its end can be awaited below. A QCoro
        // task starts running when it is called, not when it is awaited.
        QCoro::Task<> older = state.load();  // answered soon, but no longer the newest by then
        // Each delay applies to the next matching request, so the second one is set only after the
        // first has been used up.
        QTRY_COMPARE(test::requestsTo(m_server, kActions).size(), 1);
        m_server.control(QStringLiteral("delay-next"), {{"ms", 2500}, {"path", "/customer-interactions/communications"}});
        spawn(state.load());
        QTRY_COMPARE(test::requestsTo(m_server, kActions).size(), 2);
        test::runTask(std::move(older));  // its answer is in; the newer one is still on its way
        // The end of the older load must neither stop the spinner nor fill in its rows, as the
        // newest load is still out.
        QVERIFY(state.loading());
        QVERIFY(state.items().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!state.loading(), 5000);
        QCOMPARE(state.items().size(), 1);
    }

    void markReadIsImmediateAndSurvivesAFailure()
    {
        // Two rows share the id 5 and must both be marked, while row 6 must stay unread.
        plant({row(5, kNow, false), row(5, kNow.addDays(1), false), row(6, kNow, false)});
        CustomerTasksState state;
        test::runTask(state.load());
        m_server.control(QStringLiteral("fail-next"), {{"status", 500}, {"path", "/5/read"}});
        QSignalSpy failed(&state, &CustomerTasksState::failed);
        state.markRead(5);
        // Checked directly after the call, with no event loop in between: the mark can't have
        // waited for the server.
        QVERIFY(state.items().at(0).isRead && state.items().at(1).isRead);
        QVERIFY(!state.items().at(2).isRead);
        QVERIFY(!customer_tasks::events(state.items(), kNow).first().unread);
        QTRY_COMPARE(test::requestsTo(m_server, kActions + "/5/read").size(), 1);
        // Marking it again sends nothing more.
        state.markRead(5);
        // The load gives a second read request, if there were one, time to reach the log before it
        // is counted.
        test::runTask(state.load());
        QCOMPARE(test::requestsTo(m_server, kActions + "/5/read").size(), 1);
        // A refused read mark is silent, unlike a refused completion or removal, which emit
        // failed().
        QVERIFY(failed.isEmpty());
    }

    void completeChangesRowsInPlace()
    {
        plant({row(5, kNow), row(6, kNow)});
        CustomerTasksState state;
        test::runTask(state.load());
        test::runTask(state.complete(5));
        QCOMPARE(state.items().at(0).status, QStringLiteral("completed"));
        QCOMPARE(state.items().at(1).status, QStringLiteral("pending"));
        const QList<QJsonObject> sent = test::requestsTo(m_server, kActions + "/5/status");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value("body").toObject(), (QJsonObject{{"status", "completed"}}));
        QCOMPARE(test::requestsTo(m_server, kActions).size(), 1);  // no reload

        QSignalSpy failed(&state, &CustomerTasksState::failed);
        m_server.control(QStringLiteral("fail-next"), {{"status", 403}, {"path", "/6/status"}});
        test::runTask(state.complete(6));
        QCOMPARE(failed.size(), 1);
        // Completion waits for the server's consent: after the 403 the row keeps its old status,
        // whereas a read mark would stay.
        QCOMPARE(state.items().at(1).status, QStringLiteral("pending"));
    }

    void removeDropsEveryRowWithTheId()
    {
        plant({row(5, kMidnight.addSecs(-60)), row(6, kNow), row(5, kNow)});
        CustomerTasksState state;
        // The rows are dated around kNow, so the counts hold only with the clock fixed to it.
        state.setNowForTesting(kNow);
        test::runTask(state.load());
        // Today holds action 6 and the second row of action 5. The row from 23:59 the day before
        // is the overdue one.
        QCOMPARE(state.counts(), (CustomerTaskCounts{3, 2, 1, 0}));
        QCOMPARE(state.events().size(), 3);
        test::runTask(state.remove(5));
        QCOMPARE(state.items().size(), 1);
        QCOMPARE(state.items().first().id, 6);
        // Both rows with the id 5 are gone, one from today and one from overdue, so {3, 2, 1, 0}
        // becomes {1, 1, 0, 0}.
        QCOMPARE(state.counts(), (CustomerTaskCounts{1, 1, 0, 0}));
        QCOMPARE(state.events().size(), 1);
        QCOMPARE(test::requestsTo(m_server, kActions + "/5").first().value("method").toString(), QStringLiteral("DELETE"));

        QSignalSpy failed(&state, &CustomerTasksState::failed);
        test::runTask(state.remove(99));  // the server knows no such action
        // A refused removal is reported once and leaves the list as it was.
        QCOMPARE(failed.size(), 1);
        QCOMPARE(state.items().size(), 1);
    }
};

QTEST_MAIN(CustomerTasksStateTest)
#include "test_customer_tasks_state.moc"
