// The task list page drawn against the stand-in: table from 820 wide and rows below, the counts,
// the calendar and the empty text, a refused status change told in a snack bar, the Retry row of
// a failed further page.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "tasks_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "screens/tasks/tasks_screen.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/responsive_table.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/stat_cards_row.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace orvo;

class TasksScreenTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    TasksScreen* shown(QWidget* window, TaskView view)
    {
        auto* screen = new TasksScreen(view, window);
        screen->resize(window->size());
        screen->show();
        return screen;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { QVERIFY(test::resetTasks(m_server)); }

    void tableFrom820_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<ResponsiveTable::Layout>("layout");
        QTest::newRow("819: rows") << 819 << ResponsiveTable::Layout::narrow;
        QTest::newRow("820: table") << 820 << ResponsiveTable::Layout::dataTable;
    }

    void tableFrom820()
    {
        QFETCH(int, width);
        QFETCH(ResponsiveTable::Layout, layout);
        auto window = test::makeWindow({1200, 900});
        TasksScreen* screen = shown(window.get(), TaskView::all);
        // The counts are in too: their cards make the page taller.
        QTRY_VERIFY(!screen->state()->list()->rows().isEmpty() && screen->state()->counts());
        // With the bar always shown its width no longer depends on how tall the rows make the page,
        // so the layout cannot flip between two widths while the window settles.
        auto* scroll = screen->findChild<QScrollArea*>(QStringLiteral("tasksScroll"));
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        screen->resize(width + 48, 900);  // the page's side margins are 24
        QTRY_VERIFY(screen->table()->width() < width);
        screen->resize(width + 48 + (width - screen->table()->width()), 900);
        QTRY_COMPARE(screen->table()->width(), width);
        QTRY_COMPARE(screen->table()->currentLayout(), layout);
        QCOMPARE(ResponsiveTable::layoutFor(width, screen->table()->options()), layout);
        QTRY_VERIFY(screen->findChild<StatCardsRow*>(QStringLiteral("taskStats"))->isVisible());
        QCOMPARE(screen->findChild<StatCardsRow*>(QStringLiteral("taskStats"))->cards().size(), 4);
    }

    void refusedStatusChangeIsTold()
    {
        QVERIFY(test::resetAndSignIn(m_server, QStringLiteral("manager@orvo.example"), QStringLiteral("manager1234")));
        auto window = test::makeWindow({700, 900});
        TasksScreen* screen = shown(window.get(), TaskView::all);
        QTRY_VERIFY(!screen->state()->list()->rows().isEmpty() && !screen->state()->list()->loading());
        QVERIFY(!screen->findChild<QPushButton*>(QStringLiteral("newTaskButton"))->isVisible());
        QTRY_VERIFY(screen->findChild<QCheckBox*>(QStringLiteral("taskCheck")));
        const QList<QJsonObject> before = screen->state()->list()->rows();
        auto* check = screen->findChild<QCheckBox*>(QStringLiteral("taskCheck"));
        const bool ticked = check->isChecked();
        check->click();
        QTRY_VERIFY(SnackBarHost::of(screen)->isShowing());
        QVERIFY(!SnackBarHost::of(screen)->text().isEmpty());
        // The rows shown are unchanged (the next page may have come in meanwhile, as the spinner
        // row at their end came into view).
        QCOMPARE(screen->state()->list()->rows().mid(0, before.size()), before);
        QTRY_COMPARE(screen->findChild<QCheckBox*>(QStringLiteral("taskCheck"))->isChecked(), ticked);
    }

    // A new task whose answer comes too late is no failure to send again: the form stays with
    // what was typed and says it may have been saved, and the list and its counts reload behind
    // it, showing the task that came, so a second Save makes no twin.
    void aLateCreateKeepsTheFormAndShowsTheTask()
    {
        auto window = test::makeWindow({1200, 900});
        TasksScreen* screen = shown(window.get(), TaskView::all);
        QTRY_VERIFY(!screen->state()->list()->rows().isEmpty() && !screen->state()->list()->loading());
        QTRY_VERIFY(screen->state()->counts().has_value());
        const qint64 total = screen->state()->counts()->total;
        ApiClient::instance().setTransferTimeoutForTesting(300);
        test::controlOk(m_server, QStringLiteral("delay-next"), {{"late", true}, {"ms", 1500}, {"method", "POST"}, {"path", "/tasks"}});
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("newTaskButton")), Qt::LeftButton);
        ModalLayer* form = test::awaitDialog(window.get());
        QVERIFY(form);
        auto* title = form->findChild<QLineEdit*>(QStringLiteral("taskTitleField"));
        QTest::keyClicks(title, QStringLiteral("Late task"));
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("saveButton")), Qt::LeftButton);
        QTRY_COMPARE(SnackBarHost::of(form)->text(), i18n::tr(QStringLiteral("api.mayHaveGoneThrough")));
        QCOMPARE(ModalLayer::topmost(window.get()), form);
        QCOMPARE(title->text(), QStringLiteral("Late task"));
        const auto listed = [screen] {
            const QList<QJsonObject>& rows = screen->state()->list()->rows();
            return std::count_if(rows.begin(), rows.end(), [](const QJsonObject& r) { return r.value("title").toString() == QLatin1String("Late task"); });
        };
        QTRY_COMPARE(listed(), 1);
        QTRY_COMPARE(screen->state()->counts()->total, total + 1);
        QCOMPARE(test::sent(m_server, QStringLiteral("POST"), QStringLiteral("/tasks")).size(), 1);
    }

    void emptyAndFailedFurtherPage()
    {
        test::controlOk(m_server, QStringLiteral("set-tasks"), {{"tasks", QJsonArray()}});
        auto window = test::makeWindow({1200, 900});
        TasksScreen* empty = shown(window.get(), TaskView::completed);
        QTRY_VERIFY(empty->findChild<QLabel*>(QStringLiteral("tasksEmpty"))->isVisible());
        QVERIFY(!empty->findChild<QWidget*>(QStringLiteral("statusChips"))->isVisible());
        delete empty;

        QJsonArray rows;
        for (int id = 1; id <= 60; ++id)
            rows.append(QJsonObject{{"id", id}, {"title", QStringLiteral("T%1").arg(id)}, {"status", "pending"}});
        test::controlOk(m_server, QStringLiteral("set-tasks"), {{"tasks", rows}});
        TasksScreen* screen = shown(window.get(), TaskView::all);
        EntityListState* list = screen->state()->list();
        QTRY_VERIFY(screen->state()->counts() && !list->loading() && !list->rows().isEmpty());
        QCOMPARE(list->rows().size(), 50);  // the end of the rows is out of view
        test::controlOk(m_server, QStringLiteral("fail-next"),
                        {{"status", 500}, {"body", QJsonObject{{"success", false}, {"error", "Page two is down"}}}, {"path", "/tasks"}});
        list->loadMore();
        QTRY_VERIFY(list->moreError());
        auto* retry = screen->findChild<QPushButton*>(QStringLiteral("moreRetryButton"));
        QTRY_VERIFY(retry->isVisible());
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("moreError"))->text(), QStringLiteral("Page two is down"));
        QCOMPARE(list->rows().size(), 50);
        retry->click();
        QTRY_COMPARE(list->rows().size(), 60);
        QTRY_VERIFY(!screen->findChild<QWidget*>(QStringLiteral("loadMoreRow"))->isVisible());
    }
};

QTEST_MAIN(TasksScreenTest)
#include "test_tasks_screen.moc"
