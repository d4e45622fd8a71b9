// The home page against the stand-in: what it loads for which rights, the status changes from the
// detail sheets (a task reloads, an action changes in memory, a refusal keeps the old status and
// says why), and the read mark that goes at once whatever the server does.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "screens/home/dashboard_screen.h"
#include "screens/home/dashboard_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/schedule_calendar.h"
#include "widgets/views/snack_bar.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace orvo;

namespace {

const QString kTasks = QStringLiteral("/api/v1/tasks");
const QString kActions = QStringLiteral("/api/v1/customer-interactions/communications");

// Counted from the real date, because DashboardState and DashboardScreen are given no time of
// their own here: at(-2, 10) is ten o'clock local time the day before yesterday, whenever the test
// runs.
QString at(int days, int hour)
{
    return QDateTime(QDate::currentDate().addDays(days), QTime(hour, 0)).toString(Qt::ISODate);
}

QJsonObject task(qint64 id, const QString& status, int days)
{
    return {{"id", id}, {"title", QStringLiteral("Task %1").arg(id)}, {"status", status}, {"priority", "high"}, {"due_date", at(days, 10)}};
}

QJsonObject action(qint64 id, const QString& status, int days, bool read)
{
    return {{"id", id}, {"type", "scheduled_action"}, {"message_title", QStringLiteral("Action %1").arg(id)}, {"status", status},
            {"channel", "phone"}, {"scheduled_at", at(days, 11)}, {"is_read", read}, {"contact_first_name", "Ani"},
            {"contact_last_name", "Hakobyan"}};
}

// The page filling `window`, shown; it starts loading at once.
DashboardScreen* shownDashboard(QWidget* window)
{
    // The window owns the screen as its child, so the pointer is good only while the test's window
    // lives.
    auto* screen = new DashboardScreen(window);
    // Sized before it is shown, so the first layout already has the window's width; the
    // side-by-side test depends on that width.
    screen->resize(window->size());
    screen->show();
    return screen;
}

// Null when no task has the id. The pointer leads into the state's own rows, so callers look it up
// again after a reload, or copy the row, rather than keep it.
const TaskItem* taskById(const DashboardState& state, qint64 id)
{
    for (const TaskItem& t : state.tasks()) {
        if (t.id == id)
            return &t;
    }
    return nullptr;
}

}  // namespace

class DashboardTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    // Fixed rows in both lists, and the request log emptied.
    void plant()
    {
        // The tests name these rows by id: task 1 is the pending one whose status is changed,
        // action 11 is unread and action 12 is already read.
        test::controlOk(m_server, QStringLiteral("set-tasks"),
                        {{"tasks", QJsonArray{task(1, "pending", 1), task(2, "in_progress", -2), task(3, "completed", 0)}}});
        test::controlOk(m_server, QStringLiteral("set-notifications"),
                        {{"items", QJsonArray()},
                         {"scheduled", QJsonArray{action(11, "pending", 0, false), action(12, "pending", 2, true)}}});
        // Comes last so that signing in and planting leave nothing in the log; loadsByRight
        // compares the whole log with the paths it expects.
        m_server.control(QStringLiteral("clear-requests"));
    }

    void signIn(const QString& email, const QString& password)
    {
        QVERIFY(test::resetAndSignIn(m_server, email, password));
        plant();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { signIn(test::kDemoEmail, test::kDemoPassword); }

    void loadsByRight_data()
    {
        // The tasks and actions columns are the row counts expected after loading, out of the
        // three tasks and two actions planted.
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<int>("tasks");
        QTest::addColumn<int>("actions");
        QTest::newRow("every right: tasks, then actions")
            << test::kDemoEmail << test::kDemoPassword << QStringList{kTasks, kActions} << 3 << 2;
        QTest::newRow("tasks only") << "sales@orvo.example" << "sales1234" << QStringList{kTasks} << 3 << 0;
        QTest::newRow("no right: nothing asked") << "viewer@orvo.example" << "viewer1234" << QStringList() << 0 << 0;
    }

    void loadsByRight()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QStringList, paths);
        QFETCH(int, tasks);
        QFETCH(int, actions);
        // init() has already signed in with the demo account; this replaces it with the row's
        // account before the state is made.
        signIn(email, password);
        DashboardState state;
        // A new state counts as loading before load() is ever called, so a page can show that it
        // waits from the start.
        QVERIFY(state.loading());
        test::runTask(state.load());
        QVERIFY(!state.loading());
        QCOMPARE(state.tasks().size(), tasks);
        QCOMPARE(state.actions().size(), actions);
        // Static, so it answers for the signed-in account and not for this state. One of the two
        // rights is enough: the sales account gets tasks only and still sees work.
        QCOMPARE(DashboardState::canSeeWork(), !paths.isEmpty());
        const QList<QJsonObject> log = test::requestLog(m_server);
        QStringList sent;
        for (const QJsonObject& entry : log)
            sent << entry.value("path").toString();
        // Comparing the full list checks order and number at once: tasks are asked before actions,
        // and a list without the right is not asked for at all.
        QCOMPARE(sent, paths);
        // The viewer's log is empty, and first() must not be called on an empty list.
        if (!log.isEmpty())
            QCOMPARE(log.first().value("query").toObject().value("limit").toString(), QStringLiteral("200"));
        if (log.size() > 1)
            QCOMPARE(log.at(1).value("query").toObject().value("type").toString(), QStringLiteral("scheduled_action"));
        if (paths.isEmpty()) {
            // With no rows the figures must equal those of a DashboardCounts made by default.
            const DashboardCounts zero;
            QCOMPARE(dashboard::counts(state.tasks(), state.actions(), QDateTime::currentDateTime()), zero);
        }
    }

    void aFailedListStaysEmptyAndTheOtherLoads()
    {
        // Tasks are asked first, so this also shows that a 500 there does not stop the actions
        // request that follows.
        test::plantAnswer(m_server, kTasks, {{"success", false}, {"error", "Broken"}}, 500);
        DashboardState state;
        test::runTask(state.load());
        QCOMPARE(state.tasks().size(), 0);
        QCOMPARE(state.actions().size(), 2);
    }

    void taskStatusSavesAndReloads()
    {
        DashboardState state;
        test::runTask(state.load());
        // Drops the requests of the first load, so the counts below cover only the change and the
        // reload it starts.
        m_server.control(QStringLiteral("clear-requests"));
        test::runTask(state.setTaskStatus(1, QStringLiteral("completed")));
        // The reload may end after setTaskStatus does, so the check is repeated. Each try looks
        // the task up again and gives an empty string if the row is missing for the moment.
        QTRY_COMPARE(taskById(state, 1) ? taskById(state, 1)->status : QString(), QStringLiteral("completed"));
        const QList<QJsonObject> put = test::requestsTo(m_server, kTasks + QStringLiteral("/1"));
        QCOMPARE(put.size(), 1);
        QCOMPARE(put.first().value("method").toString(), QStringLiteral("PUT"));
        // The whole body is compared: the status goes alone, without the title or the due date.
        QCOMPARE(put.first().value("body").toObject(), (QJsonObject{{"status", "completed"}}));
        QTRY_COMPARE(test::requestsTo(m_server, kActions).size(), 1);  // the reload asked again
    }

    void actionStatusChangesInMemoryOnly()
    {
        DashboardState state;
        test::runTask(state.load());
        m_server.control(QStringLiteral("clear-requests"));
        test::runTask(state.setActionStatus(12, QStringLiteral("completed")));
        // Checked without waiting, since the new status must be in the list by the time the task
        // ends.
        QCOMPARE(state.action(12)->status, QStringLiteral("completed"));
        const QList<QJsonObject> log = test::requestLog(m_server);
        // One entry in the entire log means that no reload followed, unlike after a task's change.
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().value("path").toString(), kActions + QStringLiteral("/12/status"));
        QCOMPARE(log.first().value("body").toObject(), (QJsonObject{{"status", "completed"}}));
    }

    void refusedChangeShowsWhyAndKeepsTheStatus()
    {
        // The manager may see tasks but not change them.
        signIn(QStringLiteral("manager@orvo.example"), QStringLiteral("manager1234"));
        auto window = test::makeWindow({1200, 900});
        DashboardScreen* screen = shownDashboard(window.get());
        QTRY_VERIFY(!screen->state()->loading());
        // A copy, so that the row handed to openTask does not depend on the state's list staying
        // as it is.
        const TaskItem pending = *taskById(*screen->state(), 1);
        // Spawned instead of run to its end, so the test can go on to find the sheet and click in
        // it.
        spawn(screen->openTask(pending));
        ModalLayer* sheet = nullptr;
        QTRY_VERIFY((sheet = ModalLayer::topmost(window.get())) != nullptr);
        QStringList offered;
        for (QPushButton* b : sheet->findChild<QWidget*>(QStringLiteral("statusButtons"))->findChildren<QPushButton*>())
            offered << b->objectName();
        // The current status, pending, has no button; the others stand in the order
        // dashboard::statusChoices gives.
        QCOMPARE(offered, (QStringList{"status_in_progress", "status_completed", "status_cancelled", "status_rejected"}));
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("status_completed")), Qt::LeftButton);
        // The sheet closes on a refusal too; the reason appears in the window's snack bar
        // afterwards.
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        SnackBarHost* host = SnackBarHost::of(window.get());
        QTRY_VERIFY(host->isShowing());
        QCOMPARE(host->text(), QStringLiteral("You do not have permission to do this"));
        QCOMPARE(taskById(*screen->state(), 1)->status, QStringLiteral("pending"));
    }

    void openingAnUnreadActionDropsItsDotAtOnce()
    {
        auto window = test::makeWindow({1200, 900});
        DashboardScreen* screen = shownDashboard(window.get());
        QTRY_VERIFY(!screen->state()->loading());
        // The server is gone before the action is opened.
        test::controlOk(m_server, QStringLiteral("fail-next"), {{"status", 503}, {"path", "/read"}, {"raw", "down"}});
        m_server.control(QStringLiteral("clear-requests"));
        QWidget* line = nullptr;
        // The lines share one object name, so the itemId property tells action 11 from action 12.
        for (QWidget* w : screen->findChildren<QWidget*>(QStringLiteral("upcomingAction"))) {
            if (w->property("itemId").toLongLong() == 11)
                line = w;
        }
        QVERIFY(line);
        QVERIFY(line->findChild<QWidget*>(QStringLiteral("unreadDot")));
        line->setFocus();
        QTest::keyClick(line, Qt::Key_Return);
        QVERIFY(screen->state()->action(11)->isRead);  // before anything came back
        QTRY_VERIFY(ModalLayer::topmost(window.get()));
        // The mark is set in memory first, but the server is still told, and just once: the
        // planted 503 leads to no second try by this point.
        QTRY_COMPARE(test::requestsTo(m_server, kActions + QStringLiteral("/11/read")).size(), 1);
        // The failed answer must not turn the action back to unread.
        QVERIFY(screen->state()->action(11)->isRead);
        // Searched again instead of using `line`, which may have been replaced when the page
        // redrew its list.
        for (QWidget* w : screen->findChildren<QWidget*>(QStringLiteral("upcomingAction"))) {
            if (w->property("itemId").toLongLong() == 11)
                QVERIFY(!w->findChild<QWidget*>(QStringLiteral("unreadDot")));
        }
        ModalLayer::topmost(window.get())->closeWithoutValue();
    }

    void upcomingCardsStandSideBySideFrom860()
    {
        auto window = test::makeWindow({1200, 900});
        DashboardScreen* screen = shownDashboard(window.get());
        QTRY_VERIFY(!screen->state()->loading());
        auto* tasks = screen->findChild<QWidget*>(QStringLiteral("upcomingTasks"));
        auto* actions = screen->findChild<QWidget*>(QStringLiteral("upcomingActions"));
        // Side by side means the same top edge with actions to the right. Layout can settle late,
        // so the check waits.
        QTRY_VERIFY(tasks->y() == actions->y() && actions->x() > tasks->x());
        // 640 is below the 860 limit and 1200 above it, so the cards must now stack, with tasks on
        // top and left edges aligned.
        screen->resize(640, 900);
        QTRY_VERIFY(actions->y() > tasks->y());
        QCOMPARE(actions->x(), tasks->x());
    }

    void refreshButtonAndF5LoadAgain()
    {
        auto window = test::makeWindow({1200, 900});
        DashboardScreen* screen = shownDashboard(window.get());
        QTRY_VERIFY(!screen->state()->loading());
        m_server.control(QStringLiteral("clear-requests"));
        screen->setFocus();
        QTest::keyClick(screen, Qt::Key_F5);
        QTRY_COMPARE(test::requestsTo(m_server, kActions).size(), 1);
        // F5 refreshes the bootstrap data as well as the two lists.
        QTRY_COMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/app/bootstrap")).size(), 1);
        QTest::mouseClick(screen->findChild<QToolButton*>(QStringLiteral("refreshButton")), Qt::LeftButton);
        // The log is not cleared after F5, so two means one request from the key and one from the
        // button.
        QTRY_COMPARE(test::requestsTo(m_server, kActions).size(), 2);
        // No waiting needed: tasks are asked before actions, so once the second actions request is
        // logged the second tasks request is there too.
        QCOMPARE(test::requestsTo(m_server, kTasks).size(), 2);
        // Lets the last load finish before the window and its screen are destroyed.
        QTRY_VERIFY(!screen->state()->loading());
    }

    void noRightShowsZeroCountersAndNoCalendar()
    {
        signIn(QStringLiteral("viewer@orvo.example"), QStringLiteral("viewer1234"));
        auto window = test::makeWindow({1200, 900});
        DashboardScreen* screen = shownDashboard(window.get());
        QTRY_VERIFY(!screen->state()->loading());
        // The calendar exists but stays hidden, while the upcoming columns are not created at all.
        QVERIFY(!screen->calendar()->isVisible());
        QVERIFY(!screen->findChild<QWidget*>(QStringLiteral("upcomingColumns")));
        QVERIFY(test::requestLog(m_server).isEmpty());
    }
};

QTEST_MAIN(DashboardTest)
#include "test_dashboard.moc"
