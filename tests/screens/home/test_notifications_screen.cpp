// The notifications page as the user meets it: its states, the day groups, the title count, the
// detail dialog with its status buttons and link, and dismissal from the keyboard.

#include "notif_fixture.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/home/notif_detail_view.h"
#include "screens/home/notif_row_view.h"
#include "screens/home/notifications_screen.h"
#include "screens/home/notifications_state.h"
#include "services/desktop_integration.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/group_header_band.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/views/pill.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <ctime>

using namespace orvo;
using orvo::test::iso;


// One server serves the whole run, while the account state, the rows and the window are renewed
// for each test. A test first puts rows on the server, then calls open(), and from there acts
// through clicks and keys. It checks three places: the widgets, the page's state and the server's
// request log.
class NotificationsScreenTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Owns the window, and through Qt's parent link the screen in it. m_screen only points there,
    // so it is set to null before the window is reset.
    std::unique_ptr<QWidget> m_window;
    NotificationsScreen* m_screen = nullptr;

    // The page, loaded.
    void open()
    {
        // The window of an earlier open goes first: closed after the new one is shown, it could
        // take the new one's activation with it.
        m_screen = nullptr;
        m_window.reset();
        m_window = test::makeWindow();
        m_screen = new NotificationsScreen(m_window.get());
        m_screen->setGeometry(m_window->rect());
        m_screen->show();
        // Waits for the state and for the loading widget, since the widget can still be there for
        // a moment after the state has finished.
        QTRY_VERIFY(!m_screen->state().loading() && !m_screen->findChild<QWidget*>("notifLoading"));
    }

    // Gives null when the page has no such widget, which the tests also use to show that something
    // is absent. It needs open() to have run.
    template <typename W>
    W* child(const char* name) const
    {
        return m_screen->findChild<W*>(QString::fromLatin1(name));
    }

    // Searches the list anew on each call, because a reload or a status change may replace the row
    // views. The first match wins, so the rows of a test need distinct titles. An unknown title
    // gives null.
    NotifRowView* rowTitled(const QString& title) const
    {
        // The page can be without a list, as when a load has failed, and then there is no row to
        // find.
        if (!m_screen->list())
            return nullptr;
        m_screen->list()->buildAll();
        for (int i = 0; i < m_screen->list()->rowCount(); ++i) {
            auto* row = qobject_cast<NotifRowView*>(m_screen->list()->rowView(i));
            if (row && row->findChild<QLabel*>("notifTitle")->text() == title)
                return row;
        }
        return nullptr;
    }

    // Null while no dialog is open, so the tests wait on it both for opening and for closing.
    ModalLayer* dialog() const { return ModalLayer::topmost(m_window.get()); }

private Q_SLOTS:
    void initTestCase()
    {
        // Local time is pinned to UTC so that the day boundaries do not depend on the machine.
        // tzset() makes the C library read the changed variable, and both come before the server
        // starts.
        qputenv("TZ", "UTC");
        tzset();
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    }

    void init()
    {
        QVERIFY(test::resetAndSignIn(m_server));
        // The tests compare English literals, and daysTitleAndBanner switches to Russian on the
        // way, so the language is set again before each test.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    }

    // QtTest runs this after a failed test too, so a window left by an early return does not stay
    // open into the next one.
    void cleanup()
    {
        m_screen = nullptr;
        m_window.reset();
    }

    void daysTitleAndBanner()
    {
        const QDateTime now = QDateTime::currentDateTime();
        // Noon keeps the rows half a day away from midnight, so adding or taking one day lands
        // clearly on the neighbouring date.
        const QDateTime noon(now.date(), QTime(12, 0));
        // Rows 1, 2 and 11 are unread and 12 is read, which gives the 3 in the title and the
        // banner. Row 2 has no time, so it counts there but is left out of the list, which also
        // ends up with 3 rows: 1, 11 and 12.
        test::setNotifRows(m_server, {QJsonObject{{"id", 1}, {"title", "Yesterday's"}, {"is_read", false}, {"created_at", iso(noon.addDays(-1))}},
                  QJsonObject{{"id", 2}, {"title", "Undated"}, {"is_read", false}}},
                 {QJsonObject{{"id", 11}, {"message_title", "Tomorrow's"}, {"is_read", false}, {"scheduled_at", iso(noon.addDays(1))}},
                  QJsonObject{{"id", 12}, {"message_title", ""}, {"is_read", true}, {"scheduled_at", iso(noon)},
                              {"status", "in_progress"}, {"contact_first_name", "Ani"}}});
        open();
        // Three notifications unread (two of them notifications), one action in the 48 hours.
        QCOMPARE(child<QLabel>("pageTitle")->text(), QStringLiteral("Alerts (3)"));
        QCOMPARE(child<QLabel>("notifBannerText")->text(), QStringLiteral("3 unread notifications"));
        auto* markAll = child<QPushButton>("notifMarkAllRead");
        QVERIFY(markAll->isVisible());
        QCOMPARE(markAll->text(), QStringLiteral("Mark all read"));
        // In the narrowest window the header keeps to its width: the button shows its icon alone.
        m_window->resize(360, 700);
        // The screen was placed by geometry in open(), so after a window resize its geometry has
        // to be set again.
        m_screen->setGeometry(m_window->rect());
        QTRY_COMPARE(m_screen->width(), 360);
        QCOMPARE(markAll->text(), QStringLiteral("Mark all read"));  // the English text still fits
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("ru")));
        // With the Russian text the button no longer fits at 360, so the text moves to the tooltip
        // and the label becomes empty. This happens on the language change alone, without another
        // resize.
        QTRY_COMPARE(markAll->toolTip(), i18n::tr(QStringLiteral("notif.markAllRead")));
        QCOMPARE(markAll->text(), QString());
        QVERIFY(m_screen->minimumSizeHint().width() <= 360);
        QVERIFY(markAll->geometry().right() < m_screen->width());
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        // Widening the window brings the text back, so the icon-only form is not a one-way switch.
        m_window->resize(900, 700);
        m_screen->setGeometry(m_window->rect());
        QTRY_COMPARE(markAll->text(), QStringLiteral("Mark all read"));
        CardList* list = m_screen->list();
        QCOMPARE(list->rowCount(), 3);  // the undated one is not listed
        list->buildAll();
        QStringList bands;
        for (QWidget* header : list->groupHeaders())
            bands << static_cast<GroupHeaderBand*>(header)->label();
        // Today leads although tomorrow is later. The other days follow from the latest to the
        // earliest.
        QCOMPARE(bands, (QStringList{"Today", i18n::fmtDate(noon.addDays(1)), i18n::fmtDate(noon.addDays(-1))}));
        QCOMPARE(list->groupHeaders().at(0)->property("tone").toString(), QStringLiteral("accent"));
        // An invalid QVariant means the property was not set at all, so only today's band is
        // checked to carry a tone.
        QVERIFY(!list->groupHeaders().at(1)->property("tone").isValid());

        auto* today = rowTitled(QStringLiteral("Action"));  // an empty title reads "Action"
        QVERIFY(today);
        QCOMPARE(today->findChild<Pill*>("notifStatus")->label(), QStringLiteral("In progress"));
        QCOMPARE(today->findChild<Pill*>("notifDayPill")->label(), QStringLiteral("Today"));
        QCOMPARE(today->findChild<QLabel*>("notifContactText")->text(), QStringLiteral("Ani"));
        QCOMPARE(rowTitled(QStringLiteral("Yesterday's"))->findChild<Pill*>("notifDayPill")->label(), QStringLiteral("Past"));
        // Tomorrow's row is neither past nor today, so it has no day pill.
        QVERIFY(!rowTitled(QStringLiteral("Tomorrow's"))->findChild<Pill*>("notifDayPill"));
        QVERIFY(!rowTitled(QStringLiteral("Tomorrow's"))->findChild<Pill*>("notifStatus"));  // pending shows none
        // Plain text keeps a title with tags in it from being rendered as markup.
        QCOMPARE(rowTitled(QStringLiteral("Yesterday's"))->findChild<QLabel*>("notifTitle")->textFormat(), Qt::PlainText);
    }

    void emptyAndErrorStates()
    {
        test::setNotifRows(m_server, {}, {});
        open();
        QCOMPARE(child<QLabel>("notifEmpty")->text(), QStringLiteral("No notifications"));
        QVERIFY(!child<QPushButton>("notifMarkAllRead")->isVisible());
        QCOMPARE(child<QLabel>("pageTitle")->text(), QStringLiteral("Alerts"));

        // Both requests have to fail for the error to show, since a single failure still leaves
        // the other kind of rows. Each order is used up by one request, so the retry further down
        // gets through.
        m_server.control("fail-next", {{"status", 500}, {"path", "/notifications"}});
        m_server.control("fail-next", {{"status", 500}, {"path", "/customer-interactions/communications"}});
        // F5 while the keyboard is on the page.
        QVERIFY(test::giveFocus(child<QToolButton>("notifRefresh")));
        // The key goes to the widget that holds the focus, as a real key press would, and not
        // straight to the screen.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QTRY_VERIFY(child<QLabel>("notifError"));
        QCOMPARE(child<QLabel>("notifError")->text(), QStringLiteral("Failed to load"));
        // The row is put on the server after the failed load, so "Back" can only have come from
        // the retry. It is already read, which is why no banner is expected.
        test::setNotifRows(m_server, {QJsonObject{{"id", 1}, {"title", "Back"}, {"is_read", true}, {"created_at", iso(QDateTime::currentDateTime())}}}, {});
        QTest::mouseClick(child<QPushButton>("notifRetry"), Qt::LeftButton);
        QTRY_VERIFY(m_screen->list());
        QVERIFY(rowTitled(QStringLiteral("Back")));
        QVERIFY(!child<QWidget>("notifBanner"));
    }

    void detailDialogChangesTheStatus()
    {
        // An hour in the past and still pending makes the action overdue, which gives the overdue
        // label and the warning tone checked below.
        const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
        test::setNotifRows(m_server, {}, {QJsonObject{{"id", 11}, {"message_title", "Call"}, {"is_read", false}, {"scheduled_at", iso(past)},
                                  {"status", "pending"}, {"channel", "email"}, {"message_body", "Ask <b>twice</b>"}}});
        open();
        NotifRowView* row = rowTitled(QStringLiteral("Call"));
        QVERIFY(test::giveFocus(row));
        QTest::keyClick(row, Qt::Key_Return);
        QTRY_VERIFY(dialog());
        QVERIFY(m_screen->state().rows().first().isRead);  // opening reads it
        auto* detail = dialog()->findChild<NotifDetailView*>();
        QVERIFY(detail);
        QVERIFY(dialog()->panel()->width() <= 460);
        // The header reads badge, title, close button.
        const auto leftOf = [detail](const char* name) {
            // A missing widget gives -1. The first check requires the badge at 0 or more, so a
            // missing title or close button also fails the comparisons that follow.
            const QWidget* w = detail->findChild<QWidget*>(QLatin1String(name));
            return w ? w->mapTo(detail, QPoint(0, 0)).x() : -1;
        };
        QVERIFY(leftOf("notifDetailBadge") >= 0);
        QVERIFY(leftOf("notifDetailBadge") < leftOf("dialogHeaderTitle"));
        QVERIFY(leftOf("dialogHeaderTitle") < leftOf("dialogHeaderClose"));
        QCOMPARE(detail->findChild<QLabel*>("notifDetailChannel")->text(), QStringLiteral("Email"));
        QCOMPARE(detail->findChild<Pill*>("notifDetailStatus")->label(), QStringLiteral("Pending"));
        QVERIFY(detail->findChild<QLabel*>("notifDetailOverdue"));
        QCOMPARE(detail->findChild<QLabel*>("notifDetailTime")->property("tone").toString(), QStringLiteral("warning"));
        QCOMPARE(detail->findChild<QLabel*>("notifDetailMessage")->text(), QStringLiteral("Ask <b>twice</b>"));
        QCOMPARE(detail->findChild<QLabel*>("notifDetailMessage")->textFormat(), Qt::PlainText);
        QVERIFY(!detail->findChild<QPushButton*>("notifView"));  // actions carry no link
        QStringList buttons;
        for (QAbstractButton* button : detail->findChild<QWidget*>("notifStatusChoices")->findChildren<QAbstractButton*>())
            buttons << button->text();
        // The current status, pending, is not among the choices.
        QCOMPARE(buttons, (QStringList{"In progress", "Completed", "Cancelled", "Rejected"}));

        QTest::mouseClick(detail->findChild<QAbstractButton*>("notifSetStatus_completed"), Qt::LeftButton);
        QTRY_VERIFY(!dialog());
        // The dialog closes before the rest is certain, so the state, the request and the row's
        // pill are each waited for. A pending row had no status pill, so its appearance marks the
        // redrawn row.
        QTRY_COMPARE(m_screen->state().rows().first().status, std::optional<QString>(QStringLiteral("completed")));
        QTRY_COMPARE(test::requestsTo(m_server, "/api/v1/customer-interactions/communications/11/status").size(), 1);
        QTRY_VERIFY(rowTitled(QStringLiteral("Call"))->findChild<Pill*>("notifStatus"));
        QCOMPARE(rowTitled(QStringLiteral("Call"))->findChild<Pill*>("notifStatus")->label(), QStringLiteral("Completed"));
        // The keyboard is back on the row.
        TRY_FOCUS(rowTitled(QStringLiteral("Call")));
    }

    void viewFollowsTheLink()
    {
        test::setNotifRows(m_server, {QJsonObject{{"id", 1}, {"title", "Paid"}, {"is_read", true}, {"action_url", "/customer-orders?id=5"},
                              {"created_at", iso(QDateTime::currentDateTime())}}},
                 {});
        open();
        // Emptied after the load, so the count at the end covers only what opening the dialog and
        // following the link send.
        m_server.control("clear-requests");
        // The task ends only once the dialog is done, so it is kept here while the test clicks.
        // Running it to its end afterwards allows a plain check that the dialog is gone.
        QCoro::Task<> opening = m_screen->openDetail(m_screen->state().rows().first());
        QTRY_VERIFY(dialog());
        auto* view = dialog()->findChild<QPushButton*>("notifView");
        QVERIFY(view);
        QTest::mouseClick(view, Qt::LeftButton);
        test::runTask(std::move(opening));
        QVERIFY(!dialog());
        // The leading slash and the query are cut off: "/customer-orders?id=5" becomes
        // "customer-orders".
        QCOMPARE(DesktopIntegration::instance().pageRequest(), std::optional<QString>(QStringLiteral("customer-orders")));
        QCOMPARE(test::requestLog(m_server).size(), 0);  // already read: nothing sent
    }

    void deleteFromTheKeyboard()
    {
        const QString now = iso(QDateTime::currentDateTime());
        test::setNotifRows(m_server, {QJsonObject{{"id", 1}, {"title", "One"}, {"is_read", true}, {"created_at", now}},
                  QJsonObject{{"id", 2}, {"title", "Two"}, {"is_read", true}, {"created_at", now}}},
                 {QJsonObject{{"id", 11}, {"message_title", "Act"}, {"is_read", true}, {"scheduled_at", now}}});
        open();
        NotifRowView* one = rowTitled(QStringLiteral("One"));
        QVERIFY(one->deleteButton());
        // The button exists from the start but stays hidden until the row has the focus.
        QVERIFY(!one->deleteButton()->isVisible());
        QVERIFY(test::giveFocus(one));
        QVERIFY(one->deleteButton()->isVisible());
        QVERIFY(!rowTitled(QStringLiteral("Act"))->deleteButton());  // actions cannot be dismissed

        // Delete on an action does nothing; on a notification it dismisses it.
        QTest::keyClick(rowTitled(QStringLiteral("Act")), Qt::Key_Delete);
        // Checked without waiting, because a dismissal takes the row out of the state at once and
        // only the request follows later.
        QCOMPARE(m_screen->state().rows().size(), 3);
        // The view behind `one` may go away with its row, so it is not used after this key press;
        // the later steps look rows up by title.
        QTest::keyClick(one, Qt::Key_Delete);
        QCOMPARE(m_screen->state().rows().size(), 2);
        QTRY_VERIFY(!rowTitled(QStringLiteral("One")));
        QTRY_COMPARE(test::requestsTo(m_server, "/api/v1/notifications/1").size(), 1);

        // The delete button dismisses too.
        QVERIFY(test::giveFocus(rowTitled(QStringLiteral("Two"))));
        QTest::mouseClick(rowTitled(QStringLiteral("Two"))->deleteButton(), Qt::LeftButton);
        QTRY_COMPARE(test::requestsTo(m_server, "/api/v1/notifications/2").size(), 1);
        // Only the action "Act" is left.
        QCOMPARE(m_screen->state().rows().size(), 1);
    }
};

// Builds the main function that runs the private slots in the order they are declared, with
// initTestCase() first.
QTEST_MAIN(NotificationsScreenTest)
#include "test_notifications_screen.moc"
