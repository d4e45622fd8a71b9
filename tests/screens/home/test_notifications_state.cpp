// The notifications page without widgets: rows read from the server's objects, grouping by day,
// the two counts, links, status choices, and every change against the stand-in.

#include "notif_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/home/notifications_state.h"
#include "services/desktop_integration.h"
#include "state/app_state.h"
#include "theme/theme.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include <ctime>

using namespace orvo;
using orvo::test::iso;

namespace {

// A fixed "now": Wednesday 5 March 2025, 14:00 local time.
const QDateTime kNow(QDate(2025, 3, 5), QTime(14, 0));

// Builds the row through the same JSON reader the page uses. Without a time the key is left out
// altogether, so the row has no date. The title follows from the id: 4 gives "N4".
NotifRow note(qint64 id, std::optional<QDateTime> at, bool read = false)
{
    QJsonObject json{{"id", id}, {"title", QStringLiteral("N%1").arg(id)}, {"is_read", read}};
    if (at)
        json.insert("created_at", iso(*at));
    return NotifRow::system(json);
}

// The scheduled counterpart of note(), with titles such as "A2" and its own field names for title
// and time. An empty status string is passed on as it is, which the reader takes as no status.
NotifRow action(qint64 id, std::optional<QDateTime> at, bool read = false, const QString& status = QStringLiteral("pending"))
{
    QJsonObject json{{"id", id}, {"message_title", QStringLiteral("A%1").arg(id)}, {"is_read", read}, {"status", status}};
    if (at)
        json.insert("scheduled_at", iso(*at));
    return NotifRow::scheduled(json);
}

// "day: titles" per group, in order.
QStringList describe(const QList<NotifRow>& rows, const QDateTime& now)
{
    // A group holds indexes into `rows`, not rows of its own, so the titles must be read from the
    // very list that was grouped. A group for today comes out as "today 2025-03-05: A2,N5".
    QStringList out;
    for (const NotifGroup& group : groupNotifRows(rows, now)) {
        QStringList titles;
        for (int index : group.rows)
            titles << rows[index].title;
        out << (group.isToday ? QStringLiteral("today ") : QString()) + group.key + QStringLiteral(": ") + titles.join(',');
    }
    return out;
}

QStringList titlesOf(const QList<NotifRow>& rows)
{
    QStringList out;
    for (const NotifRow& row : rows)
        out << row.title;
    return out;
}

}  // namespace

// The first tests call the free functions with the fixed kNow, so their dates and counts can be
// worked out by hand. The later ones load a NotificationsState from the server and compare its
// rows, its signals and the server's request log. Changes are checked twice where timing matters:
// right after the call, for what shows at once, and again when the task has ended.
class NotificationsStateTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    // The time is the moment of the call, so these rows carry a date and fall on the current day.
    static QJsonObject item(int id, const QString& title, bool read = false)
    {
        return {{"id", id}, {"title", title}, {"is_read", read}, {"created_at", iso(QDateTime::currentDateTime())}};
    }
    // Unread in all cases, so a scheduled row adds one to the unread count until it is marked.
    static QJsonObject scheduled(int id, const QString& title, const QString& status = QStringLiteral("pending"))
    {
        return {{"id", id}, {"message_title", title}, {"is_read", false}, {"status", status},
                {"scheduled_at", iso(QDateTime::currentDateTime())}};
    }

    // Requests of `method` to `path` since the log was last emptied.
    int sent(const QString& method, const QString& path)
    {
        // Filtering by method keeps a GET and a POST to the same path apart. A test that cares
        // about a single step empties the log before it.
        int count = 0;
        for (const QJsonObject& request : test::requestsTo(m_server, QStringLiteral("/api/v1") + path))
            count += request.value("method").toString() == method;
        return count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // kNow and the rows use local time, so the zone is fixed before any test runs and before
        // the server starts.
        qputenv("TZ", "UTC");
        tzset();
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    }

    void init()
    {
        // Starts each test, and each data row, from a reset app and a fresh sign-in, so rows and
        // orders left by an earlier test do not show up in the next.
        QVERIFY(test::resetAndSignIn(m_server));
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    }

    void readsBothKinds()
    {
        // The id comes as the string "7" and the read flag as the number 1, and both are accepted.
        const NotifRow system = NotifRow::system(QJsonObject{{"id", "7"}, {"title", "Paid"}, {"message", "Order paid"},
                                                             {"created_at", "2025-03-05T10:00:00"}, {"is_read", 1},
                                                             {"action_url", "/customer-orders?id=5"}, {"status", "completed"}});
        QVERIFY(system.isSystem());
        QCOMPARE(system.notificationId, 7);
        QCOMPARE(system.channel, QStringLiteral("system"));
        QVERIFY(system.isRead);
        QVERIFY(!system.status);  // a notification has no status, whatever it carries
        QCOMPARE(system.actionUrl, QStringLiteral("/customer-orders?id=5"));

        // A null message_body falls back to message_content, and a missing channel reads "other".
        // The first name is trimmed and the blank last name dropped, so the result is "Ani" with
        // no space after it.
        const NotifRow sched = NotifRow::scheduled(QJsonObject{{"id", 9}, {"message_body", QJsonValue::Null},
                                                               {"message_content", "Bring samples"}, {"status", ""},
                                                               {"contact_first_name", "  Ani "}, {"contact_last_name", "   "},
                                                               {"action_url", "/tasks"}});
        QCOMPARE(sched.actionId, 9);
        QCOMPARE(sched.notificationId, 0);
        QCOMPARE(sched.channel, QStringLiteral("other"));
        QCOMPARE(sched.message, QStringLiteral("Bring samples"));
        QVERIFY(!sched.status);  // an empty status is none
        QCOMPARE(sched.contactName, QStringLiteral("Ani"));
        QVERIFY(sched.actionUrl.isEmpty());  // actions never carry a link
        QVERIFY(!sched.at);
    }

    void groupsTodayFirstThenLatestDays()
    {
        const QDateTime today = kNow;
        const QList<NotifRow> rows{
            action(1, today.addDays(1)),         // tomorrow
            action(2, today.addSecs(-3600)),     // today
            action(3, std::nullopt),             // no time: not shown
            note(4, today.addDays(-1)),          // yesterday
            note(5, today.addSecs(3 * 3600)),    // today, later
            note(6, today.addDays(-9)),          // last month
            note(7, today.addDays(1)),           // tomorrow
        };
        // With now at 14:00 on 5 March, A2 falls at 13:00 and N5 at 17:00, both today. A1 and N7
        // are on 6 March, N4 on 4 March, and nine days back gives 24 February for N6. A3 has no
        // time and appears in no group.
        QCOMPARE(describe(rows, kNow), (QStringList{"today 2025-03-05: A2,N5", "2025-03-06: A1,N7", "2025-03-04: N4",
                                                    "2025-02-24: N6"}));
        // Without a today group the latest day still leads.
        QCOMPARE(describe({note(1, today.addDays(-2)), note(2, today.addDays(-1))}, kNow),
                 (QStringList{"2025-03-04: N2", "2025-03-03: N1"}));
        // Month and day are padded to two digits, but the year is not padded to four.
        QCOMPARE(notifDateKey(QDateTime(QDate(987, 1, 2), QTime(0, 0))), QStringLiteral("987-01-02"));
    }

    // The two counts differ in scope. The unread count takes all unread rows, dated or not. The
    // badge takes unread notifications of any age, but actions only from the start of today up to,
    // and not including, the midnight two days later.
    void counts_data()
    {
        QTest::addColumn<QList<NotifRow>>("rows");
        QTest::addColumn<int>("unread");
        QTest::addColumn<int>("badge");
        const QDateTime midnight(kNow.date(), QTime(0, 0));
        QTest::newRow("actions today 23:00 and tomorrow 10:00 count")
            << QList<NotifRow>{action(1, midnight.addSecs(23 * 3600)), action(2, midnight.addDays(1).addSecs(10 * 3600))} << 2 << 2;
        // Seen from 5 March, action 1 at 00:00 is in. Action 2 at 00:00 on 7 March is just out,
        // and action 3 at 23:59:59 on 4 March is out as well. All three are unread, hence 3 and 1.
        QTest::newRow("window edges: midnight in, two days later out")
            << QList<NotifRow>{action(1, midnight), action(2, midnight.addDays(2)), action(3, midnight.addSecs(-1))} << 3 << 1;
        QTest::newRow("an old unread notification counts")
            << QList<NotifRow>{note(1, kNow.addDays(-7))} << 1 << 1;
        // Without a time an action cannot fall inside the window, so only the notification reaches
        // the badge.
        QTest::newRow("undated rows: counted unread; the notification in the title too")
            << QList<NotifRow>{note(1, std::nullopt), action(2, std::nullopt)} << 2 << 1;
        QTest::newRow("read rows count nowhere")
            << QList<NotifRow>{note(1, kNow, true), action(2, kNow, true)} << 0 << 0;
    }
    void counts()
    {
        QFETCH(QList<NotifRow>, rows);
        QFETCH(int, unread);
        QFETCH(int, badge);
        // Takes no "now", unlike the badge count, because no time window applies to it.
        QCOMPARE(notifUnreadCount(rows), unread);
        QCOMPARE(notifBadgeCount(rows, kNow), badge);
    }

    void linkRoutes_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("route");  // empty: no page
        QTest::newRow("path with a query") << "/customer-orders?id=5" << "customer-orders";
        QTest::newRow("hash route") << "/#calls" << "calls";
        QTest::newRow("bare key") << "tasks" << "tasks";
        QTest::newRow("only a query") << "?x" << "";
        QTest::newRow("empty") << "" << "";
        // Only the first slash goes, so the second one stays as part of the route.
        QTest::newRow("one slash only is dropped") << "//x" << "/x";
    }
    void linkRoutes()
    {
        QFETCH(QString, link);
        QFETCH(QString, route);
        // A link without a route is compared as an empty string, which lets one column serve both
        // outcomes.
        QCOMPARE(routeOfActionUrl(link).value_or(QString()), route);
    }

    // The current status is not offered again, and the finished ones, completed and rejected,
    // offer nothing. A row without a status gets the same four choices as a pending one.
    void statusChoices_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("choices");
        QTest::newRow("pending") << "pending" << QStringList{"in_progress", "completed", "cancelled", "rejected"};
        QTest::newRow("in progress") << "in_progress" << QStringList{"completed", "cancelled", "rejected"};
        QTest::newRow("completed") << "completed" << QStringList{};
        QTest::newRow("rejected") << "rejected" << QStringList{};
        QTest::newRow("no status") << "" << QStringList{"in_progress", "completed", "cancelled", "rejected"};
    }
    void statusChoices()
    {
        QFETCH(QString, status);
        QFETCH(QStringList, choices);
        QCOMPARE(notifStatusChoices(action(1, kNow, false, status)), choices);
        // A notification has no status to change, so its list is empty whatever the data row says.
        QCOMPARE(notifStatusChoices(note(1, kNow)), QStringList{});
    }

    void labelsAndColours()
    {
        QCOMPARE(notifChannelText(QStringLiteral("email")), QStringLiteral("Email"));
        // A channel without a text of its own is shown by its raw code.
        QCOMPARE(notifChannelText(QStringLiteral("whatsapp")), QStringLiteral("whatsapp"));
        QCOMPARE(notifStatusLabel(QStringLiteral("in_progress")), QStringLiteral("In progress"));
        // An unknown status has no translation, so the label is the translation key itself, while
        // its colour falls back to the warning colour.
        QCOMPARE(notifStatusLabel(QStringLiteral("odd")), QStringLiteral("notifp.status.odd"));
        QCOMPARE(notifStatusColour(QStringLiteral("odd")), QColor(kWarningRgb));
        QCOMPARE(notifStatusColour(QStringLiteral("rejected")), QColor(kErrorRgb));
        QCOMPARE(notifChannelIcon(QStringLiteral("telegram")), notifChannelIcon(QStringLiteral("viber")));
        QCOMPARE(notifChannelIcon(QStringLiteral("meeting")), QStringLiteral("event_note"));
    }

    void loadsActionsThenNotifications()
    {
        test::setNotifRows(m_server, {item(1, "N1"), item(2, "N2")}, {scheduled(11, "A11")});
        NotificationsState state;
        // A new state counts as loading before load() is called, so the page does not look empty
        // at first.
        QVERIFY(state.loading());
        test::runTask(state.load());
        QVERIFY(!state.loading());
        QVERIFY(!state.error());
        // In the server's order: its newest notification first.
        QCOMPARE(titlesOf(state.rows()), (QStringList{"A11", "N2", "N1"}));
        // value(0) gives an empty object when no such request was logged, so the comparison fails
        // instead of reading past the end.
        const QJsonObject notes = test::requestsTo(m_server, "/api/v1/notifications").value(0);
        QCOMPARE(notes.value("query").toObject().value("limit").toString(), QStringLiteral("100"));
        const QJsonObject actions = test::requestsTo(m_server, "/api/v1/customer-interactions/communications").value(0);
        QCOMPARE(actions.value("query").toObject().value("type").toString(), QStringLiteral("scheduled_action"));
    }

    // The two requests are independent: when one fails, the rows of the other are shown and no
    // error is set.
    void oneFailingRequestLeavesTheOther_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("notifications fail") << "/notifications" << QStringList{"A11"};
        QTest::newRow("actions fail") << "/customer-interactions/communications" << QStringList{"N1"};
    }
    void oneFailingRequestLeavesTheOther()
    {
        QFETCH(QString, failing);
        QFETCH(QStringList, titles);
        test::setNotifRows(m_server, {item(1, "N1")}, {scheduled(11, "A11")});
        m_server.control("fail-next", {{"status", 500}, {"path", failing}, {"raw", "broken"}});
        NotificationsState state;
        test::runTask(state.load());
        QVERIFY(!state.error());
        QCOMPARE(titlesOf(state.rows()), titles);
    }

    void bothFailingKeepsTheRowsAndTellsIt()
    {
        test::setNotifRows(m_server, {item(1, "N1")}, {});
        NotificationsState state;
        test::runTask(state.load());
        // The first load has put N1 in the state. When both requests then fail, that row stays and
        // only the error is added.
        m_server.control("fail-next", {{"status", 500}, {"path", "/notifications"}});
        m_server.control("fail-next", {{"status", 503}, {"path", "/customer-interactions/communications"}, {"raw", "x"}});
        test::runTask(state.load());
        QCOMPARE(state.error(), std::optional<QString>(QStringLiteral("Failed to load")));
        QCOMPARE(titlesOf(state.rows()), QStringList{"N1"});
        QVERIFY(!state.loading());
        // Retry clears the error.
        test::runTask(state.load());
        QVERIFY(!state.error());
    }

    void slowOlderLoadDoesNotOverwriteNewer()
    {
        test::setNotifRows(m_server, {item(1, "old")}, {scheduled(11, "A11")});
        // Holds back the actions of the older load by 600 ms, so the newer load, started later,
        // finishes first.
        m_server.control("delay-next", {{"ms", 600}, {"path", "/customer-interactions/communications"}});
        NotificationsState state;
        QCoro::Task<> older = state.load();
        // The older load has its notifications ("old") before the server's rows change.
        QTRY_COMPARE(test::requestsTo(m_server, "/api/v1/notifications").size(), 1);
        test::setNotifRows(m_server, {item(2, "new")}, {scheduled(11, "A11")});
        test::runTask(state.load());
        QCOMPARE(titlesOf(state.rows()), (QStringList{"A11", "new"}));
        // The older load now ends with "old" in hand, and its result has to be dropped. Running it
        // to its end here also makes sure it is over before the state goes out of scope.
        test::runTask(std::move(older));
        QCOMPARE(titlesOf(state.rows()), (QStringList{"A11", "new"}));
        QVERIFY(!state.loading());
    }

    void markReadIsOptimisticAndOnce_data()
    {
        QTest::addColumn<bool>("system");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("notification") << true << "POST" << "/notifications/1/read";
        QTest::newRow("scheduled action") << false << "PUT" << "/customer-interactions/communications/11/read";
    }
    void markReadIsOptimisticAndOnce()
    {
        QFETCH(bool, system);
        QFETCH(QString, method);
        QFETCH(QString, path);
        test::setNotifRows(m_server, {item(1, "N1")}, {scheduled(11, "A11")});
        auto& desktop = DesktopIntegration::instance();
        // One hour, in milliseconds, so no timed pass falls into the test. Together with the wait
        // for the pass started by init(), this leaves markRead() as the cause of the GET counted
        // below.
        desktop.setPollIntervalForTesting(3600 * 1000);
        test::runTask(desktop.init(AppState::instance(), i18n::L10n::instance()));
        QTRY_VERIFY(!desktop.passRunning());
        NotificationsState state;
        test::runTask(state.load());
        // Index 0 is the action and 1 the notification. The row is copied, because markRead()
        // changes the list it came from.
        const NotifRow row = state.rows().at(system ? 1 : 0);
        m_server.control("clear-requests");
        // The server is slow: the row shows read before it answers.
        m_server.control("delay-next", {{"ms", 300}, {"path", path.section('/', -2)}});
        state.markRead(row);
        QVERIFY(state.rows().at(system ? 1 : 0).isRead);
        // Two rows were unread, so one is left whichever kind was marked.
        QCOMPARE(state.unreadCount(), 1);
        // Once the server has answered, a polling pass brings the desktop badge up to date.
        QTRY_COMPARE(sent("GET", "/notifications"), 1);
        QCOMPARE(sent(method, path), 1);
        const QList<QJsonObject> log = test::requestLog(m_server);
        // The mark request stands first in the log, so the pass began after it and sees the new
        // read state.
        QCOMPARE(log.first().value("path").toString(), QStringLiteral("/api/v1") + path);
        // The pass has to be over before the log is emptied, or its late requests would be counted
        // in the second half.
        QTRY_VERIFY(!desktop.passRunning());

        // A second time: nothing is sent. The marker request ends the wait.
        m_server.control("clear-requests");
        state.markRead(state.rows().at(system ? 1 : 0));
        test::runTask(ApiClient::instance().ping());
        // The one entry is the ping. A repeated mark request would make it two.
        QCOMPARE(test::requestLog(m_server).size(), 1);
    }

    void markAllReadReloads()
    {
        test::setNotifRows(m_server, {item(1, "N1"), item(2, "N2", true)}, {scheduled(11, "A11")});
        NotificationsState state;
        test::runTask(state.load());
        // N1 and A11; N2 was already read.
        QCOMPARE(state.unreadCount(), 2);
        m_server.control("clear-requests");
        test::runTask(state.markAllRead());
        QCOMPARE(sent("POST", "/notifications/read-all"), 1);
        // The new state comes from a reload and not from marking the rows locally, which is why
        // the action can still be unread afterwards.
        QCOMPARE(sent("GET", "/notifications"), 1);
        // The stand-in marks the notifications only; the action stays unread.
        QCOMPARE(state.unreadCount(), 1);
        QVERIFY(!state.rows().at(0).isRead);
    }

    // A second "Mark all read" while the first is under way sends nothing more.
    void markAllReadRunsOnceAtATime()
    {
        test::setNotifRows(m_server, {item(1, "N1"), item(2, "N2")}, {});
        NotificationsState state;
        test::runTask(state.load());
        m_server.control("clear-requests");
        m_server.control("delay-next", {{"ms", 300}, {"path", "/notifications/read-all"}});
        // A QCoro task starts running when it is called, so both calls are under way before either
        // is waited for, and the delay keeps the first one open meanwhile.
        QCoro::Task<> first = state.markAllRead();
        QCoro::Task<> second = state.markAllRead();
        test::runTask(std::move(second));
        test::runTask(std::move(first));
        QCOMPARE(sent("POST", "/notifications/read-all"), 1);
        // Once the first call has ended a new one is sent again, so the block lasts only while a
        // request is running.
        test::runTask(state.markAllRead());
        QCOMPARE(sent("POST", "/notifications/read-all"), 2);
    }

    void dismissal()
    {
        test::setNotifRows(m_server, {item(1, "N1"), item(2, "N2")}, {});
        NotificationsState state;
        test::runTask(state.load());
        QCOMPARE(titlesOf(state.rows()), (QStringList{"N2", "N1"}));
        // The newest notification leads, so index 1 is N1, and the request must name id 1.
        test::runTask(state.dismiss(state.rows().at(1)));
        QCOMPARE(titlesOf(state.rows()), QStringList{"N2"});
        QCOMPARE(sent("DELETE", "/notifications/1"), 1);

        // A refused dismissal: the row leaves at once, the reload brings it back.
        m_server.control("clear-requests");
        m_server.control("fail-next", {{"status", 500}, {"path", "/notifications/2"}});
        QSignalSpy changes(&state, &NotificationsState::changed);
        QCoro::Task<> dismissing = state.dismiss(state.rows().at(0));
        // Checked before the task is run to its end, so the empty list is the immediate effect and
        // not the server's answer.
        QVERIFY(state.rows().isEmpty());
        test::runTask(std::move(dismissing));
        QCOMPARE(titlesOf(state.rows()), QStringList{"N2"});
        QCOMPARE(sent("GET", "/notifications"), 1);
        // At least one signal for the row leaving and one for its return. The lower bound allows
        // for more signals during the reload.
        QVERIFY(changes.size() >= 2);
    }

    void statusChange()
    {
        test::setNotifRows(m_server, {}, {scheduled(11, "A11")});
        NotificationsState state;
        test::runTask(state.load());
        QSignalSpy messages(&state, &NotificationsState::message);
        test::runTask(state.setStatus(state.rows().at(0), QStringLiteral("completed")));
        QCOMPARE(state.rows().at(0).status, std::optional<QString>(QStringLiteral("completed")));
        const QJsonObject request = test::requestsTo(m_server, "/api/v1/customer-interactions/communications/11/status").value(0);
        QCOMPARE(request.value("method").toString(), QStringLiteral("PUT"));
        // The body carries the new status and nothing else.
        QCOMPARE(request.value("body").toObject(), (QJsonObject{{"status", "completed"}}));
        // A change that succeeds sends no message; the signal is for the refused case tested next.
        QCOMPARE(messages.size(), 0);
    }

    void refusedStatusChangeIsUndone()
    {
        // Signs in again with another account, whose status change the server refuses.
        QVERIFY(test::resetAndSignIn(m_server, QStringLiteral("manager@orvo.example"), QStringLiteral("manager1234")));
        // Starts from in_progress and not from the default pending, so the undo is seen to restore
        // the earlier value and not just a default.
        test::setNotifRows(m_server, {}, {scheduled(11, "A11", "in_progress")});
        NotificationsState state;
        test::runTask(state.load());
        QSignalSpy messages(&state, &NotificationsState::message);
        QCoro::Task<> changing = state.setStatus(state.rows().at(0), QStringLiteral("rejected"));
        QCOMPARE(state.rows().at(0).status, std::optional<QString>(QStringLiteral("rejected")));  // shown at once
        test::runTask(std::move(changing));
        QCOMPARE(state.rows().at(0).status, std::optional<QString>(QStringLiteral("in_progress")));
        QCOMPARE(messages.size(), 1);
        // The message gives the reason in the user's language, here the English set in init().
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("You do not have permission to do this"));
    }

    void followsLinks()
    {
        // No load is needed, since followLink() works from the row it is given.
        NotificationsState state;
        QVERIFY(state.followLink(NotifRow::system(QJsonObject{{"id", 1}, {"action_url", "/customer-orders?id=5"}})));
        QCOMPARE(DesktopIntegration::instance().pageRequest(), std::optional<QString>(QStringLiteral("customer-orders")));
        // The request stays in the shared instance until it is cleared. Without this line the last
        // check would still find "customer-orders" from the first link.
        DesktopIntegration::instance().setPageRequest(std::nullopt);
        // A link with only a query names no page, so the call returns false and leaves the page
        // request unset.
        QVERIFY(!state.followLink(NotifRow::system(QJsonObject{{"id", 1}, {"action_url", "?x"}})));
        QVERIFY(!DesktopIntegration::instance().pageRequest());
    }
};

QTEST_MAIN(NotificationsStateTest)
#include "test_notifications_state.moc"
