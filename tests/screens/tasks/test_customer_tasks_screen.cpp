// The customer actions page against the stand-in: cards below 820 wide and the table from 820,
// what each set of rights offers (add button, table buttons, card menu, detail buttons), the
// detail that marks read at once whatever the server says, completion and removal from the page,
// and the loading, error and empty states.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "screens/tasks/channel_badge.h"
#include "screens/tasks/customer_tasks_screen.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/views/schedule_calendar.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace orvo;

namespace {

// Requests are looked up by this exact path. Longer paths such as kActions + "/5/read" are counted
// apart from it, so a count on kActions alone is the number of list loads.
const QString kActions = QStringLiteral("/api/v1/customer-interactions/communications");

// days is an offset from the current date: 0 is today, -1 yesterday, and nullopt plants an
// explicit null for an undated action. The worker ids are one text, "[2, 3]", not a JSON array.
QJsonObject row(qint64 id, const QString& status, std::optional<int> days, bool read)
{
    QJsonObject r{{"id", id}, {"type", "scheduled_action"}, {"message_title", QStringLiteral("Action %1").arg(id)},
                  {"channel", "email"}, {"status", status}, {"is_read", read}, {"contact_first_name", "Ani"},
                  {"contact_last_name", "Hakobyan"}, {"notify_all_workers", 0}, {"notify_worker_ids", "[2, 3]"}};
    // The real clock is used here, so the time is always given relative to today. 11:00 is well
    // inside the day, and the text carries no zone, as the QDateTime is a local one.
    r.insert("scheduled_at", days ? QJsonValue(QDateTime(QDate::currentDate().addDays(*days), QTime(11, 0)).toString(Qt::ISODate))
                                  : QJsonValue(QJsonValue::Null));
    return r;
}

// Finds a card by its itemId property, or gives null when the action has no card at the moment.
// Tests call it again for each check instead of keeping the pointer, because a card may be
// replaced when its row changes.
QWidget* cardOf(CustomerTasksScreen* screen, qint64 id)
{
    for (QWidget* card : screen->findChildren<QWidget*>(QStringLiteral("actionCard"))) {
        if (card->property("itemId").toLongLong() == id)
            return card;
    }
    return nullptr;
}

// Collects the names of the push buttons under a widget, at any depth and hidden ones too, without
// the dialog's own close button. Sorting makes the result independent of child order, so expected
// lists must be written alphabetically: complete, delete, edit.
QStringList buttonNames(QWidget* in)
{
    QStringList names;
    for (QPushButton* b : in->findChildren<QPushButton*>()) {
        if (b->objectName().endsWith(QStringLiteral("Button")) && b->objectName() != QStringLiteral("modalCloseButton"))
            names << b->objectName();
    }
    names.sort();
    return names;
}

}  // namespace

// One server serves the whole run, while init() signs in afresh and plants the same three rows
// before each test. Screens are children of a window local to the test, so they go away with it.
class CustomerTasksScreenTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    // An open unread action today, a completed one of yesterday and an undated one.
    void plant()
    {
        // The order of the rows matters: the tests address them by position, with 0 for action 5,
        // 1 for action 6 and 2 for action 7. Emptying the request log last lets later counts begin
        // with what the screen itself sends.
        test::controlOk(m_server, QStringLiteral("set-notifications"),
                        {{"items", QJsonArray()},
                         {"scheduled", QJsonArray{row(5, "pending", 0, false), row(6, "completed", -1, true),
                                                  row(7, "pending", std::nullopt, true)}}});
        m_server.control(QStringLiteral("clear-requests"));
    }

    // Makes the screen as a child of the window, which owns it, and runs the event loop until the
    // first load has ended, for at most 5 s. QTRY_VERIFY can't be used here, as it returns without
    // a value on failure.
    CustomerTasksScreen* shown(QWidget* window, int width)
    {
        auto* screen = new CustomerTasksScreen(window);
        screen->resize(width, 900);
        screen->show();
        (void)QTest::qWaitFor([screen] { return !screen->state()->loading(); }, 5000);
        return screen;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init()
    {
        QVERIFY(test::resetAndSignIn(m_server));
        plant();
    }

    void cardsBelow820TableFrom820()
    {
        auto window = test::makeWindow({1200, 900});
        CustomerTasksScreen* screen = shown(window.get(), 1100);
        const ResponsiveTableOptions& options = screen->table()->options();
        // layoutFor() takes the width as an argument, so both sides of the boundary are checked
        // exactly, with the options this screen really uses and without resizing anything.
        QCOMPARE(ResponsiveTable::layoutFor(819, options), ResponsiveTable::Layout::narrow);
        QCOMPARE(ResponsiveTable::layoutFor(820, options), ResponsiveTable::Layout::dataTable);
        QTRY_COMPARE(screen->table()->currentLayout(), ResponsiveTable::Layout::dataTable);
        QCOMPARE(screen->table()->rows().size(), 3);
        // The table's date badge: yesterday's completed action reads "Overdue", the undated one "Upcoming".
        JsonRowsModel* model = screen->table()->model();
        QCOMPARE(model->cell(1, 5).text, i18n::tr(QStringLiteral("ct.isOverdue")));
        QCOMPARE(model->cell(2, 5).text, i18n::tr(QStringLiteral("ct.upcoming")));
        // Column 3 of an undated action holds a dash instead of being empty.
        QCOMPARE(model->cell(2, 3).text, QStringLiteral("\u2014"));
        // The calendar shows the dated ones only.
        QCOMPARE(screen->calendar()->state()->events().size(), 2);
    }

    void rights_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("add");
        QTest::addColumn<int>("tableButtons");
        QTest::addColumn<bool>("doneCardMenu");
        QTest::addColumn<QStringList>("openDetail");
        QTest::addColumn<QStringList>("doneDetail");
        // The open action offers all three commands. The completed one loses only "complete", so
        // it still has a card menu.
        QTest::newRow("every right") << test::kDemoEmail << test::kDemoPassword << true << 3 << true
                                     << QStringList{"completeButton", "deleteButton", "editButton"}
                                     << QStringList{"deleteButton", "editButton"};
        // Completing needs no right: it is the single table button and the single detail button of
        // the open action. Nothing is left for the completed one, hence no card menu and an empty
        // list.
        QTest::newRow("no rights") << "manager@orvo.example" << "manager1234" << false << 1 << false
                                   << QStringList{"completeButton"} << QStringList{};
    }

    void rights()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, add);
        QFETCH(int, tableButtons);
        QFETCH(bool, doneCardMenu);
        QFETCH(QStringList, openDetail);
        QFETCH(QStringList, doneDetail);
        // Replaces the sign-in done by init() with the account of this data row. The cards looked
        // up below are still those that init() planted.
        QVERIFY(test::resetAndSignIn(m_server, email, password));
        auto window = test::makeWindow({1200, 900});
        CustomerTasksScreen* screen = shown(window.get(), 1100);
        // The button exists for both accounts and is only hidden without the right. isVisibleTo()
        // asks about the button relative to the screen, whatever the state of the window above it.
        QCOMPARE(screen->findChild<QPushButton*>(QStringLiteral("addButton"))->isVisibleTo(screen), add);
        JsonRowsModel* model = screen->table()->model();
        // The last column holds the row's buttons, and row 0 is the open action 5.
        QCOMPARE(model->cell(0, model->columnCount() - 1).actions.size(), tableButtons);

        // The same screen is narrowed past the 820 boundary, so the switch from table to cards is
        // exercised too.
        screen->resize(700, 900);
        QTRY_COMPARE(screen->table()->currentLayout(), ResponsiveTable::Layout::narrow);
        QTRY_VERIFY(cardOf(screen, 5) && cardOf(screen, 6));
        QVERIFY(cardOf(screen, 5)->findChild<QToolButton*>(QStringLiteral("cardMenuButton")));  // "Mark completed" at least
        // Without any command the menu button is not created at all, so the check is for null and
        // not for visibility.
        QCOMPARE(cardOf(screen, 6)->findChild<QToolButton*>(QStringLiteral("cardMenuButton")) != nullptr, doneCardMenu);

        for (const auto& [id, expected] : {std::pair{qint64(5), openDetail}, std::pair{qint64(6), doneDetail}}) {
            // spawn() starts the detail without waiting for it, since the test itself has to close
            // the layer that opens.
            spawn(screen->showDetail(id));
            QTRY_VERIFY(ModalLayer::topmost(window.get()));
            ModalLayer* layer = ModalLayer::topmost(window.get());
            QCOMPARE(buttonNames(layer->content()), expected);
            layer->closeWithoutValue();
            // Waiting until the layer is gone keeps the next turn from taking the old detail for
            // the new one.
            QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        }
    }

    void detailMarksReadAtOnceEvenWhenRefused()
    {
        auto window = test::makeWindow({900, 900});
        CustomerTasksScreen* screen = shown(window.get(), 700);
        QTRY_VERIFY(cardOf(screen, 5));
        QVERIFY(cardOf(screen, 5)->findChild<ChannelBadge*>()->unread());
        // Armed before the detail opens, because opening is what sends the read mark.
        m_server.control(QStringLiteral("fail-next"), {{"status", 500}, {"path", "/5/read"}});
        spawn(screen->showDetail(5));
        QTRY_VERIFY(ModalLayer::topmost(window.get()));
        // The card is looked up on each poll and may be missing for a moment, hence the null check
        // first.
        QTRY_VERIFY(cardOf(screen, 5) && !cardOf(screen, 5)->findChild<ChannelBadge*>()->unread());
        QTRY_COMPARE(test::requestsTo(m_server, kActions + "/5/read").size(), 1);
        // Completing from the detail closes it and changes the row in place, without a reload.
        ModalLayer::topmost(window.get())->content()->findChild<QPushButton*>(QStringLiteral("completeButton"))->click();
        QTRY_COMPARE(screen->state()->action(5)->status, QStringLiteral("completed"));
        QVERIFY(!cardOf(screen, 5)->findChild<ChannelBadge*>()->unread());
        // The one list request is the first load from shown(); completing has added none.
        QCOMPARE(test::requestsTo(m_server, kActions).size(), 1);
    }

    void deleteAsksFirst()
    {
        auto window = test::makeWindow({1200, 900});
        CustomerTasksScreen* screen = shown(window.get(), 1100);
        spawn(screen->confirmDelete(5));
        QTRY_VERIFY(ModalLayer::topmost(window.get()));
        ModalLayer* ask = ModalLayer::topmost(window.get());
        QCOMPARE(ask->findChild<QWidget*>(QStringLiteral("confirmMessage"))->accessibleName(), QStringLiteral("Action 5"));
        ask->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        // After cancelling, nothing may have been sent for action 5, neither a DELETE nor anything
        // else on its path.
        QVERIFY(test::requestsTo(m_server, kActions + "/5").isEmpty());
        spawn(screen->confirmDelete(5));
        QTRY_VERIFY(ModalLayer::topmost(window.get()));
        ModalLayer::topmost(window.get())->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
        QTRY_COMPARE(screen->table()->rows().size(), 2);
        QVERIFY(!screen->state()->action(5));
        // Of the two dated actions only action 6 is left in the calendar.
        QCOMPARE(screen->calendar()->state()->events().size(), 1);
    }

    void errorEmptyAndRetry()
    {
        // Has to be set before the screen is made, as its first load is the request that must
        // fail. Only that one fails, so the retry further down gets the planted rows.
        m_server.control(QStringLiteral("fail-next"), {{"status", 500}, {"path", "/customer-interactions/communications"},
                                                      {"body", QJsonObject{{"success", false}, {"error", "Service down"}}}});
        auto window = test::makeWindow({1200, 900});
        CustomerTasksScreen* screen = shown(window.get(), 1100);
        auto* errorText = screen->findChild<QLabel*>(QStringLiteral("errorText"));
        QTRY_VERIFY(errorText->isVisible());
        QCOMPARE(errorText->text(), QStringLiteral("Service down"));
        screen->findChild<QPushButton*>(QStringLiteral("retryButton"))->click();
        QTRY_VERIFY(screen->table()->isVisible());
        // A channel no action uses: the empty text, while the counts still count every action.
        screen->state()->setChannelFilter(QStringLiteral("telegram"));
        QVERIFY(screen->findChild<QLabel*>(QStringLiteral("emptyText"))->isVisible());
        QVERIFY(!screen->table()->isVisible());
        // counts() works on all loaded rows: the filter leaves none to show, yet the total stays
        // 3.
        QCOMPARE(screen->state()->counts().total, 3);
    }
};

// The moc include that follows is needed because a Q_OBJECT class is defined in this .cpp and not
// in a header.
QTEST_MAIN(CustomerTasksScreenTest)
#include "test_customer_tasks_screen.moc"
