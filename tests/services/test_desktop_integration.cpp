// Tray, close behaviour and the notification polling of the desktop integration, with fake
// desktop services and the stand-in server.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "services/desktop_integration.h"
#include "state/app_state.h"

#include <QJsonArray>
#include <QtTest>

using namespace orvo;

namespace {

QJsonObject notification(int id, const QString& title, bool read = false, const QString& message = QStringLiteral("Body"))
{
    return {{"id", id}, {"title", title}, {"message", message}, {"is_read", read}};
}

// Writes the time without milliseconds or zone, so the text carries the wall-clock time of `t`
// alone: `m_now` becomes 2026-03-10T15:30:00.
QString iso(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

}  // namespace

class DesktopIntegrationTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Replaced by init() before each test, so whatever a test changes here, such as a failing
    // window or a missing tray, ends with it.
    test::Fakes m_fakes;
    // The middle of an afternoon, so that the start of the day and the present moment differ: an
    // action at 00:00 is 15.5 hours past and must still count in scheduledActionWindow().
    const QDateTime m_now = QDateTime(QDate(2026, 3, 10), QTime(15, 30));

    DesktopIntegration& di() { return DesktopIntegration::instance(); }

    // Both lists are sent on every call, so leaving out `scheduled` sends an empty one and clears
    // what an earlier call had put there.
    void setNotifications(const QJsonArray& items, const QJsonArray& scheduled = {})
    {
        QJsonArray actions;
        for (const QJsonValue& a : scheduled) {
            QJsonObject action = a.toObject();
            // toObject() turns a value that is no object into an empty object, and tagging that
            // would make a proper item out of it. Such values go through untouched, because
            // scheduledActionWindow() needs one to arrive as plain text.
            if (a.isObject())
                action.insert("type", "scheduled_action");
            actions.append(a.isObject() ? QJsonValue(action) : a);
        }
        m_server.control(QStringLiteral("set-notifications"), {{"items", items}, {"scheduled", actions}});
    }

    // Signs in and starts the integration; the first pass runs at once.
    void start(bool signIn = true)
    {
        // The integration has to be set up before the sign-in, so that it is the sign-in itself
        // that sets off the first pass.
        test::runTask(di().init(AppState::instance(), i18n::L10n::instance()));
        if (signIn)
            QVERIFY(test::signInAt(m_server));
        // Without a sign-in the condition holds at once, since the badge never gets a value. With
        // one, the wait ends when the badge is published, which may be a little before the pass is
        // over; tests that need it finished also wait for passRunning().
        QTRY_VERIFY(!signIn || di().unreadNotifications().has_value());
    }

    // Puts the fake window in the background by setting its state directly. A visible and focused
    // window holds notifications back, so tests call this before a pass that could raise one, and
    // a count of zero then has another cause.
    void hideWindow()
    {
        m_fakes.window->visible = false;
        m_fakes.window->focused = false;
    }

private Q_SLOTS:
    // One server serves all the tests. If it does not start, Qt Test runs none of them.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // The app is reset first, because the steps after it work on the fresh state. English is fixed
    // before a test starts the integration, since labels and notification texts are compared word
    // for word.
    void init()
    {
        m_fakes = test::resetApp(m_server);
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        test::runTask(AppState::instance().init());
        di().setClockForTesting([this] { return m_now; });
        di().setPollIntervalForTesting(3600 * 1000);  // passes run only when a test asks
        // The server keeps its answers between tests, so the chat total and both lists are emptied
        // here; otherwise a badge or a rise could stem from the test before.
        m_server.control(QStringLiteral("team-chat-total"), {{"total", 0}});
        setNotifications({});
    }

    void setUpTrayAndWindow()
    {
        // No sign-in: tray, menu and close interception have to be in place for a signed-out user
        // too, while polling must not have begun.
        start(false);
        QCOMPARE(m_fakes.tray->icon, QStringLiteral(":/assets/icon/orvo_icon.png"));
        QCOMPARE(m_fakes.tray->toolTip, QStringLiteral("ORVO"));
        QCOMPARE(m_fakes.tray->menu.size(), 4);
        QCOMPARE(m_fakes.tray->menu[0].key, QStringLiteral("open"));
        QCOMPARE(m_fakes.tray->menu[1].key, QStringLiteral("notifications"));
        QVERIFY(m_fakes.tray->menu[2].isSeparator());
        QCOMPARE(m_fakes.tray->menu[3].key, QStringLiteral("quit"));
        QCOMPARE(m_fakes.tray->menu[0].label, QStringLiteral("Open"));
        QVERIFY(m_fakes.window->preventClose);
        QCOMPARE(m_fakes.notifications->appName, QStringLiteral("ORVO"));
        QVERIFY(!di().isPolling());
        // Signed out, the badge has no value at all, which is different from a badge of zero.
        QVERIFY(!di().unreadNotifications());
    }

    void trayLabelsFollowLanguage()
    {
        start(false);
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("ru")));
        // One menu comes from start() and one from the change to Russian, so the labels are
        // renewed by setting the whole menu again.
        QCOMPARE(m_fakes.tray->calls.count(QStringLiteral("setContextMenu")), 2);
        // The expected text is looked up in the language now in force, so a menu still holding the
        // English labels would not match.
        QCOMPARE(m_fakes.tray->menu[0].label, i18n::tr(QStringLiteral("tray.open")));
        QCOMPARE(m_fakes.tray->menu[3].label, i18n::tr(QStringLiteral("tray.quit")));
    }

    void trayCommands()
    {
        start(false);
        // Starting from a minimised window makes the command do all of it: restore, show, raise
        // and focus.
        m_fakes.window->minimized = true;
        m_fakes.tray->choose(QStringLiteral("notifications"));
        QCOMPARE(di().pageRequest(), std::optional<QString>(QStringLiteral("notifications")));
        QTRY_VERIFY(m_fakes.window->visible);
        QVERIFY(!m_fakes.window->minimized);
        const QStringList calls = m_fakes.window->calls;
        // The window is put on top and released again right away, which raises it without leaving
        // it above other programs. A call that was never made has index -1 and fails the check
        // below, so the two lines after that can count on from a real position.
        const auto onTop = calls.indexOf(QStringLiteral("alwaysOnTop:true"));
        QVERIFY(onTop > calls.indexOf(QStringLiteral("show")));
        QCOMPARE(calls.at(onTop + 1), QStringLiteral("alwaysOnTop:false"));
        QCOMPARE(calls.at(onTop + 2), QStringLiteral("focus"));

        m_fakes.tray->pressRight();
        QVERIFY(m_fakes.tray->calls.contains(QStringLiteral("popUpContextMenu")));
    }

    void closeHidesOrMinimises_data()
    {
        QTest::addColumn<bool>("trayAvailable");
        QTest::newRow("with tray: hide") << true;
        QTest::newRow("without tray: minimise") << false;
    }
    void closeHidesOrMinimises()
    {
        // The tray's availability is set before start(), so the integration meets it from the
        // beginning.
        QFETCH(bool, trayAvailable);
        m_fakes.tray->available = trayAvailable;
        start(false);
        m_fakes.window->visible = true;
        m_fakes.window->requestClose();
        // The two outcomes exclude each other. With a tray the window is hidden and not minimised;
        // without one it stays visible but minimised, as a hidden window would leave the user no
        // icon to bring it back with.
        QCOMPARE(m_fakes.window->visible, !trayAvailable);
        QCOMPARE(m_fakes.window->minimized, !trayAvailable);
        QVERIFY(!m_fakes.window->destroyed);
    }

    // The close guard (unsaved edits) is asked only where the program ends: a close to the tray
    // passes it by; the tray's Quit and a close that does not go to the tray ask it, and a refusal
    // keeps the program running (Quit shows the window it asked in).
    void closeGuardOnlyWhereTheProgramEnds_data()
    {
        // `way` picks how the program is asked to go, `allow` is the guard's answer and `asked`
        // the number of times it may be called. The tray row has a guard that would refuse, so the
        // close going through shows that it was not consulted.
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("allow");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("ends");
        QTest::newRow("to the tray") << "tray" << false << 0 << false;
        QTest::newRow("close that quits, refused") << "close" << false << 1 << false;
        QTest::newRow("close that quits") << "close" << true << 1 << true;
        QTest::newRow("Quit, refused") << "quit" << false << 1 << false;
        QTest::newRow("Quit") << "quit" << true << 1 << true;
    }
    void closeGuardOnlyWhereTheProgramEnds()
    {
        QFETCH(QString, way);
        QFETCH(bool, allow);
        QFETCH(int, asked);
        QFETCH(bool, ends);
        start(false);
        int calls = 0;
        // This guard answers through its return value and leaves the callback it is handed unused.
        // It holds a reference to the local `calls`, so it must not stay installed after the test.
        di().setCloseGuard([&calls, allow](std::function<void()>) {
            ++calls;
            return allow;
        });
        // Quit starts from a hidden window, so finding it visible after a refusal proves that it
        // was shown for the question.
        hideWindow();
        if (way == QLatin1String("quit")) {
            m_fakes.tray->choose(QStringLiteral("quit"));
        } else {
            m_fakes.window->visible = true;
            // The same close request means two things: intercepted, it goes to the tray; with
            // interception off, it ends the program and the guard has its say.
            m_fakes.window->preventClose = way == QLatin1String("tray");
            m_fakes.window->requestClose();
        }
        QCOMPARE(calls, asked);
        if (ends)
            QTRY_VERIFY(m_fakes.window->destroyed);
        // Where the program goes on there is no event to wait for. Deferred deletions are flushed
        // by name, because processEvents() may leave them queued, and a destruction that came late
        // would then be missed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCOMPARE(m_fakes.window->destroyed, ends);
        if (way == QLatin1String("tray"))
            QVERIFY(!m_fakes.window->visible);
        else if (!ends)
            QVERIFY(m_fakes.window->visible);
        // The integration lives on after this test, while the counter the guard refers to does
        // not.
        di().setCloseGuard({});
    }

    void quitEndsEverything()
    {
        // Signed in, so that polling is running and the check below that it stopped means
        // something.
        start();
        m_fakes.tray->choose(QStringLiteral("quit"));
        QTRY_VERIFY(m_fakes.window->destroyed);
        QVERIFY(m_fakes.tray->destroyed);
        QVERIFY(!m_fakes.window->preventClose);
        QVERIFY(!di().isPolling());
        const QStringList calls = m_fakes.window->calls;
        // Interception has to be off before the window is destroyed. Taking the last
        // "preventClose:false" also makes sure that it was not switched off only afterwards.
        QVERIFY(calls.lastIndexOf(QStringLiteral("preventClose:false")) < calls.indexOf(QStringLiteral("destroy")));
        // A close after quitting is not intercepted any more.
        m_fakes.window->visible = true;
        m_fakes.window->requestClose();
        QVERIFY(!m_fakes.window->calls.contains(QStringLiteral("hide")));
        QVERIFY(!m_fakes.window->calls.contains(QStringLiteral("minimize")));
    }

    void firstPassSetsBaselineWithoutToasting()
    {
        QJsonArray items;
        for (int id = 1; id <= 10; ++id)
            items.append(notification(id, QStringLiteral("N%1").arg(id)));
        // Ten unread items and no stored id: the first pass takes the highest, 10, as its starting
        // point and counts them all in the badge. Without this a new user would get a notification
        // for each old item.
        setNotifications(items);
        hideWindow();
        start();
        QCOMPARE(di().unreadNotifications(), std::optional<int>(10));
        QCOMPARE(m_fakes.notifications->shown.size(), 0);
        QCOMPARE(m_fakes.preferences->value("orvo_last_toasted_notification_id").toInt(), 10);
    }

    void laterPassesToast_data()
    {
        // Up to three new items are raised one by one, oldest first; five come as a single
        // notification under the program's name.
        QTest::addColumn<int>("fresh");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("one") << 1 << QStringList{"N6"};
        QTest::newRow("three in ascending order") << 3 << QStringList{"N6", "N7", "N8"};
        QTest::newRow("five as a summary") << 5 << QStringList{"ORVO"};
    }
    void laterPassesToast()
    {
        QFETCH(int, fresh);
        QFETCH(QStringList, titles);
        // With 5 stored, ids from 6 on are new. start() still finds an empty list, so the items
        // set after it are first met by the poll below.
        m_fakes.preferences->setValue("orvo_last_toasted_notification_id", 5);
        hideWindow();
        start();
        QJsonArray items;
        // Newest first, as the server lists them; one old read one and one new read one mixed in.
        for (int id = 5 + fresh; id >= 6; --id)
            items.append(notification(id, QStringLiteral("N%1").arg(id)));
        // The read item with id 100 must not be raised but does move the stored id, which follows
        // the highest id listed, read or not. Item 4 lies below the stored 5 and counts as old.
        items.append(notification(100, QStringLiteral("already read"), true));
        items.append(notification(4, QStringLiteral("old")));
        setNotifications(items);
        test::runTask(di().poll());
        QStringList shown;
        for (const auto& s : m_fakes.notifications->shown)
            shown << s.title;
        QCOMPARE(shown, titles);
        // Holds for the row of five alone, where the body has to read "5 new notifications".
        if (fresh >= 4)
            QCOMPARE(m_fakes.notifications->shown.first().body, QStringLiteral("%1 new notifications").arg(fresh));
        QCOMPARE(m_fakes.preferences->value("orvo_last_toasted_notification_id").toInt(), 100);

        // Clicking one opens the notifications page.
        m_fakes.notifications->click(0);
        QCOMPARE(di().pageRequest(), std::optional<QString>(QStringLiteral("notifications")));
        QTRY_VERIFY(m_fakes.window->visible);

        // Nothing is raised twice.
        m_fakes.notifications->shown.clear();
        hideWindow();
        // The server still lists the same items, but all their ids are now at or below the stored
        // 100.
        test::runTask(di().poll());
        QCOMPARE(m_fakes.notifications->shown.size(), 0);
    }

    void noToastWhileInFrontOrDisabled_data()
    {
        // Each row has just one reason for silence: a window in front with notifications on, or a
        // window in the background with them off.
        QTest::addColumn<bool>("inFront");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("window in front") << true << true;
        QTest::newRow("notifications off") << false << false;
    }
    void noToastWhileInFrontOrDisabled()
    {
        QFETCH(bool, inFront);
        QFETCH(bool, enabled);
        m_fakes.preferences->setValue("orvo_last_toasted_notification_id", 1);
        start();
        test::runTask(di().setNotificationsEnabled(enabled));
        QCOMPARE(m_fakes.preferences->value("orvo_desktop_notifications").toBool(), enabled);
        m_fakes.window->visible = inFront;
        m_fakes.window->focused = inFront;
        setNotifications({notification(2, "A"), notification(3, "B")});
        test::runTask(di().poll());
        QCOMPARE(m_fakes.notifications->shown.size(), 0);
        // The stored id moves to 3 although nothing was shown. That is why enabling notifications
        // and hiding the window below brings up neither item: both count as dealt with.
        QCOMPARE(m_fakes.preferences->value("orvo_last_toasted_notification_id").toInt(), 3);
        QCOMPARE(di().unreadNotifications(), std::optional<int>(2));
        // Once the window goes away, those are not raised after all.
        hideWindow();
        test::runTask(di().setNotificationsEnabled(true));
        test::runTask(di().poll());
        QCOMPARE(m_fakes.notifications->shown.size(), 0);
    }

    void unansweredWindowQuestionsLetToastsThrough()
    {
        m_fakes.preferences->setValue("orvo_last_toasted_notification_id", 1);
        start();
        m_fakes.window->visible = true;
        m_fakes.window->focused = true;
        // The window is in front, which would normally silence the notification, but it can no
        // longer say so. An unanswered question counts as not in front, so a message is rather
        // shown once too often than lost.
        m_fakes.window->questionsFail = true;
        setNotifications({notification(2, "A")});
        test::runTask(di().poll());
        QCOMPARE(m_fakes.notifications->shown.size(), 1);
    }

    void scheduledActionWindow()
    {
        // The window runs from today's midnight up to, but not including, the midnight two days
        // later. With the fixed clock that is 10 March 00:00 to 12 March 00:00: the action at 48
        // hours less a minute, 11 March 23:59, counts and the one at 48 hours does not.
        const QDateTime midnight(m_now.date(), QTime(0, 0));
        // The read flag comes in several forms: false and 0 mean unread, while "TRUE" and 2 mean
        // read. Items without a usable time, or that are no objects, are passed over without
        // spoiling the rest.
        const QJsonArray scheduled{
            QJsonObject{{"id", 1}, {"scheduled_at", iso(midnight)}, {"is_read", false}},                          // counts
            QJsonObject{{"id", 2}, {"scheduled_at", iso(midnight.addSecs(48 * 3600 - 60))}, {"is_read", 0}},      // counts
            QJsonObject{{"id", 3}, {"scheduled_at", iso(midnight.addSecs(48 * 3600))}, {"is_read", false}},       // end excluded
            QJsonObject{{"id", 4}, {"scheduled_at", iso(midnight.addSecs(-60))}, {"is_read", false}},             // yesterday
            QJsonObject{{"id", 5}, {"scheduled_at", iso(midnight.addSecs(3600))}, {"is_read", "TRUE"}},           // read
            QJsonObject{{"id", 6}, {"scheduled_at", iso(midnight.addSecs(3600))}, {"is_read", 2}},                // read
            QJsonObject{{"id", 7}, {"is_read", false}},                                                           // no time
            QJsonObject{{"id", 8}, {"scheduled_at", "soon"}, {"is_read", false}},                                 // unreadable
            QJsonValue("not an object"),
        };
        setNotifications({notification(1, "A"), notification(2, "B", true)}, scheduled);
        start();
        // One unread notification from the server's count plus two actions in the window.
        QCOMPARE(di().unreadNotifications().value_or(-1), 1 + 2);
    }

    void failingRequestsAndTheBadge()
    {
        // Two unread notifications and one action due now make a badge of 3, so each failure below
        // changes the number in its own way.
        setNotifications({notification(1, "A"), notification(2, "B")},
                         {QJsonObject{{"id", 1}, {"scheduled_at", iso(m_now)}, {"is_read", false}}});
        start();
        QCOMPARE(di().unreadNotifications().value_or(-1), 3);

        // The scheduled actions fail: the badge counts the notifications alone.
        m_server.control(QStringLiteral("fail-next"), {{"status", 500}, {"path", "/customer-interactions/communications"}, {"raw", "x"}});
        test::runTask(di().poll());
        QCOMPARE(di().unreadNotifications(), std::optional<int>(2));

        // The notifications fail: the badge stays as it was.
        setNotifications({});
        // The lists are emptied before the failure, so a pass that took the failed answer for an
        // empty list would drop the badge to 0. Staying at 2 shows that the old value was kept.
        m_server.control(QStringLiteral("fail-next"), {{"status", 500}, {"path", "/notifications"}, {"raw", "x"}});
        test::runTask(di().poll());
        QCOMPARE(di().unreadNotifications(), std::optional<int>(2));
    }

    void teamChatRise()
    {
        hideWindow();
        m_server.control(QStringLiteral("team-chat-total"), {{"total", 3}});
        start();
        QCOMPARE(m_fakes.notifications->shown.size(), 0);  // the first poll only records
        // The total goes from the recorded 3 to 5, and the notification names the difference, 2,
        // not the total.
        m_server.control(QStringLiteral("team-chat-total"), {{"total", 5}});
        test::runTask(di().poll());
        QCOMPARE(m_fakes.notifications->shown.size(), 1);
        QCOMPARE(m_fakes.notifications->shown.first().title, QStringLiteral("Team Chat"));
        QCOMPARE(m_fakes.notifications->shown.first().body, QStringLiteral("2 new messages"));
        m_fakes.notifications->click(0);
        QCOMPARE(di().pageRequest(), std::optional<QString>(QStringLiteral("team-chat")));

        // A falling total means messages were read, so the count of notifications stays at the one
        // raised before.
        m_server.control(QStringLiteral("team-chat-total"), {{"total", 1}});
        test::runTask(di().poll());
        QCOMPARE(m_fakes.notifications->shown.size(), 1);
    }

    void passesNeverOverlap()
    {
        start();
        m_server.control(QStringLiteral("clear-requests"));
        // start() can return while its own pass is still finishing, and the poll below must not
        // run into that one.
        QTRY_VERIFY(!di().passRunning());
        m_server.control(QStringLiteral("delay-next"), {{"ms", 400}, {"path", "/notifications"}});
        // The task begins when it is called and is awaited only later, so the held-back answer
        // leaves it open while refreshNow() tries to start a second pass.
        QCoro::Task<> first = di().poll();
        di().refreshNow();  // skipped: the first pass is still running
        test::runTask(std::move(first));
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/notifications")).size(), 1);
    }

    // Tests reset the signed-in state while the integration lives on: a pass then finds no
    // signed-in user and asks the server nothing.
    void signedInStateGoneCountsAsSignedOut()
    {
        start();
        QVERIFY(di().isPolling());
        AppState::resetForTesting();
        // Cleared after the reset, so the log can only show what the poll itself asks for.
        m_server.control(QStringLiteral("clear-requests"));
        test::runTask(di().poll());
        QVERIFY(test::requestLog(m_server).isEmpty());
    }

    void signOutStopsAndSignInPollsAtOnce()
    {
        setNotifications({notification(1, "A")});
        start();
        QVERIFY(di().isPolling());
        QCOMPARE(di().unreadNotifications(), std::optional<int>(1));
        test::runTask(AppState::instance().logout());
        QVERIFY(!di().isPolling());
        QVERIFY(!di().unreadNotifications());
        QVERIFY(test::signInAt(m_server));
        // Checked without waiting: polling is on by the time the sign-in returns. The badge after
        // it can only come from an immediate pass, as the interval is an hour.
        QVERIFY(di().isPolling());
        QTRY_COMPARE(di().unreadNotifications(), std::optional<int>(1));
    }

    // A pass still on its way when the user signs out applies nothing it fetched: the badge stays
    // empty, no notification is raised and the last notified id stays as it was. The next
    // session polls at once, untroubled by it.
    void passInFlightAcrossSignOutAppliesNothing()
    {
        // The item added below has id 9, above this 5, so a pass that wrongly applied its answer
        // would show in the badge, in a notification and in the stored id.
        m_fakes.preferences->setValue("orvo_last_toasted_notification_id", 5);
        hideWindow();
        start();
        QTRY_VERIFY(!di().passRunning());
        setNotifications({notification(9, "late")});
        m_server.control(QStringLiteral("clear-requests"));
        m_server.control(QStringLiteral("delay-next"), {{"ms", 1500}, {"path", "/notifications"}});
        QCoro::Task<> pass = di().poll();
        // Waits until the request has reached the server, so the sign-out really falls into the
        // middle of the pass.
        QTRY_COMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/notifications")).size(), 1);
        // The server answered before it heard of the sign-out.
        const QJsonObject answer = m_server.getJson(QStringLiteral("/api/v1/notifications"), *ApiClient::instance().token());
        QVERIFY(answer.value("success").toBool());
        // Gives the waiting pass a successful answer. If it were refused after the sign-out it
        // would have nothing to apply, and the test would prove nothing.
        test::plantAnswer(m_server, QStringLiteral("/notifications"), answer);
        test::runTask(AppState::instance().logout());
        QVERIFY2(!pass.isReady(), "the pass must still be waiting here");
        QVERIFY(!di().unreadNotifications());
        test::runTask(std::move(pass));
        // An empty queue shows that the planted answer was handed out and not left over.
        QCOMPARE(m_server.control(QStringLiteral("queued")).value("data").toObject().value("failures").toInt(), 0);
        QVERIFY(!di().unreadNotifications());
        QCOMPARE(m_fakes.preferences->value("orvo_last_toasted_notification_id").toInt(), 5);
        QVERIFY(m_fakes.notifications->shown.isEmpty());

        QVERIFY(test::signInAt(m_server));
        QTRY_COMPARE(di().unreadNotifications(), std::optional<int>(1));
    }

    void launchAtStartup()
    {
        start(false);
        QCOMPARE(m_fakes.launchAtLogin->appName, QStringLiteral("ORVO"));
        QVERIFY(!m_fakes.launchAtLogin->appPath.isEmpty());
        // Switched on and read back first, so the final "off" is known to differ from what was
        // reported before.
        test::runTask(di().setLaunchAtStartup(true));
        QVERIFY(test::runTask(di().isLaunchAtStartupEnabled()));
        m_fakes.launchAtLogin->fails = true;
        test::runTask(di().setLaunchAtStartup(false));
        QVERIFY(!test::runTask(di().isLaunchAtStartupEnabled()));  // a failed request reads as off
    }
};

// The class with Q_OBJECT sits in this source file, so its moc output has to be included after it.
QTEST_MAIN(DesktopIntegrationTest)
#include "test_desktop_integration.moc"
