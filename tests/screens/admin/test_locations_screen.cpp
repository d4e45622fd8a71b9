// The locations page against the stand-in: the cards and what each line shows, the actions by
// right, an answer without rows, a type the form does not offer, and deleting.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "screen_window.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "screens/admin/locations_screen.h"
#include "screens/admin/locations_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/pill.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

// Planted answers take the full path with its prefix, while the fail-next and request-log calls
// below name the route as /locations only.
const QString kLocations = QStringLiteral("/api/v1/locations");

}  // namespace

// One server runs for the whole class, and its data and sign-in are put back before each test. A
// test opens the page with openScreen(), finds cards by id through cardOf() and reads or clicks
// them. What the page shows is compared with its state and with the requests the server recorded.
class LocationsScreenTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Holds the window that openScreen() fills. The screen and card pointers a test keeps are
    // valid only until cleanup() drops it.
    std::unique_ptr<QWidget> m_window;

    // Returns when the first load is over, whether it brought rows, nothing or an error, since
    // only loading() is watched. The result of the five second wait is dropped, so a load that
    // hangs shows up in the checks of the calling test.
    LocationsScreen* openScreen()
    {
        auto* screen = test::showInWindow<LocationsScreen>(m_window, {1100, 800});
        (void)QTest::qWaitFor([screen] { return !screen->state()->loading(); }, 5000);
        return screen;
    }

    // Finds the card by its locationId property, so tests do not depend on the order of the cards.
    // Gives null when no card has the id.
    static QWidget* cardOf(LocationsScreen* screen, qint64 id)
    {
        for (QWidget* card : screen->findChildren<QWidget*>("locationCard")) {
            if (card->property("locationId").toLongLong() == id)
                return card;
        }
        return nullptr;
    }

    // Reads the label named after the line plus "Text": locationAddress is looked up as
    // locationAddressText. A missing label gives an empty string, the same as a blank one, so a
    // test that a line is absent has to look for the line itself.
    static QString lineText(QWidget* card, const char* name)
    {
        auto* label = card->findChild<QLabel*>(QString::fromLatin1(name) + QStringLiteral("Text"));
        return label ? label->text() : QString();
    }

    // The entries of the menu of card `id`, opened with its button.
    QStringList menuEntries(LocationsScreen* screen, qint64 id)
    {
        QWidget* card = cardOf(screen, id);
        // A missing card and a card without a menu button both end in an empty list, which is what
        // a user without rights is expected to get.
        auto* button = card ? card->findChild<QToolButton*>("locationMenu") : nullptr;
        if (!button)
            return {};
        QTest::mouseClick(button, Qt::LeftButton);
        // The lookup is repeated for up to two seconds because the popup need not exist right
        // after the click. The lambda stores what it finds, so menu is still null after a timeout.
        QMenu* menu = nullptr;
        (void)QTest::qWaitFor([&] { return (menu = screen->findChild<QMenu*>("locationMenuPopup")) != nullptr; }, 2000);
        if (!menu)
            return {};
        // Object names are collected instead of the visible texts, so the expected lists do not
        // depend on the language.
        QStringList names;
        for (QAction* action : menu->actions())
            names << action->objectName();
        // The names are copied before the menu closes. The zero wait then lets pending events run,
        // so the popup is dealt with before the test goes on.
        menu->close();
        QTest::qWait(0);
        return names;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        QVERIFY(test::resetInEnglish(m_server));
        // deleteAsksThenReloads leaves four locations while other tests count five, so the list is
        // put back before each test.
        test::controlOk(m_server, "locations-reset");
    }

    // Qt Test calls this after a failed test too, so a window never stays open into the next one.
    void cleanup() { m_window.reset(); }

    void cardsShowWhatEachLocationHas()
    {
        LocationsScreen* screen = openScreen();
        QCOMPARE(screen->findChildren<QWidget*>("locationCard").size(), 5);
        QWidget* hq = cardOf(screen, 1);
        QVERIFY(hq);
        QCOMPARE(lineText(hq, "locationAddress"), QStringLiteral("Arshakunyats Ave 12, Floor 3, Yerevan, Armenia"));
        QCOMPARE(lineText(hq, "locationPhones"), QStringLiteral("+374 10 555 100 · +374 10 555 101"));
        // Exactly as stored: one coordinate came as a number, the other as text.
        QCOMPARE(lineText(hq, "locationCoords"), QStringLiteral("Coordinates: 40.1672, 44.5126"));
        QCOMPARE(lineText(hq, "locationDescription"), QStringLiteral("Head office and showroom"));
        QCOMPARE(hq->findChild<Pill*>("primaryChip")->label(), QStringLiteral("Primary"));
        QVERIFY(!hq->findChild<Pill*>("inactiveChip"));
        // A store with neither address, phones nor coordinates: its header row only.
        QWidget* store = cardOf(screen, 2);
        // Looks for the line's own widget and not for its text label, so a line that is there but
        // blank fails as well.
        for (const char* line : {"locationAddress", "locationPhones", "locationCoords", "locationDescription"})
            QVERIFY2(!store->findChild<QWidget*>(QString::fromLatin1(line)), line);
        // With the checks around it this covers the chip's cases: location 1 has no chip, location
        // 3 says Inactive, and a null in location 4 counts as active.
        QCOMPARE(cardOf(screen, 3)->findChild<Pill*>("inactiveChip")->label(), QStringLiteral("Inactive"));
        QVERIFY(!cardOf(screen, 4)->findChild<Pill*>("inactiveChip"));  // activity null: active
    }

    void actionsFollowTheRights_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        // Whether the add button shows. The entries column lists the menu's action names in their
        // order.
        QTest::addColumn<bool>("add");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("every right") << test::kDemoEmail << test::kDemoPassword << true
                                     << QStringList{"editLocation", "deleteLocation"};
        // One right is enough to keep the menu button on each of the five cards, with a single
        // entry in it.
        QTest::newRow("edit only") << "locationedit@orvo.example" << "locationedit1234" << false
                                   << QStringList{"editLocation"};
        QTest::newRow("none") << "viewer@orvo.example" << "viewer1234" << false << QStringList();
    }
    void actionsFollowTheRights()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, add);
        QFETCH(QStringList, entries);
        // Replaces the sign-in made by init() with the user of this row. It has to come before
        // openScreen(), which builds the page and loads it.
        QVERIFY(test::resetInEnglish(m_server, email, password));
        LocationsScreen* screen = openScreen();
        // All three users see the five locations; the rights change only the actions.
        QCOMPARE(screen->state()->locations().size(), 5);
        QCOMPARE(screen->addButton()->isVisible(), add);
        QCOMPARE(screen->findChildren<QToolButton*>("locationMenu").size(), entries.isEmpty() ? 0 : 5);
        QCOMPARE(menuEntries(screen, 1), entries);
    }

    void answerWithoutRowsIsEmpty()
    {
        // Planted before the page opens, because the first load starts with it. The answer reports
        // success but carries no rows, which must read as empty and not as an error.
        test::plantAnswer(m_server, kLocations, QJsonObject{{"success", true}});
        LocationsScreen* screen = openScreen();
        auto* view = screen->findChild<LoadStateView*>();
        QCOMPARE(view->state(), LoadState::empty);
        QCOMPARE(view->text(), QStringLiteral("No locations"));
        QVERIFY(view->isVisible());
        // Refresh brings the stored list.
        QTest::mouseClick(screen->findChild<QToolButton*>("refreshButton"), Qt::LeftButton);
        // Relies on the planted answer being used up by the first load, so that the second request
        // reaches the stored five.
        QTRY_COMPARE(screen->findChildren<QWidget*>("locationCard").size(), 5);
    }

    void failedLoadShowsRetry()
    {
        // Only the next matching request fails, so the load at opening gets the 500 and the retry
        // succeeds. The view shows the server's own error text.
        m_server.control("fail-next", {{"status", 500}, {"path", "/locations"},
                                       {"body", QJsonObject{{"success", false}, {"error", "Database is down"}}}});
        LocationsScreen* screen = openScreen();
        auto* view = screen->findChild<LoadStateView*>();
        QCOMPARE(view->state(), LoadState::error);
        QCOMPARE(view->text(), QStringLiteral("Database is down"));
        QTest::mouseClick(view->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(screen->state()->locations().size(), 5);
    }

    // A type the form does not offer shows as one more entry and goes back unchanged.
    void storedTypeOutsideTheSixIsKept()
    {
        LocationsScreen* screen = openScreen();
        // Started without waiting, because the form's task goes on while the dialog is open and
        // the test has to click in it.
        spawn(screen->openForm(*screen->state()->location(5)));
        ModalLayer* form = test::awaitDialog(m_window.get());
        QVERIFY(form);
        auto* type = form->findChild<QComboBox*>("locationType");
        // The six offered types plus the stored kiosk make seven.
        QCOMPARE(type->count(), 7);
        QCOMPARE(type->currentText(), QStringLiteral("kiosk"));
        // Cleared once the form is open, so the log read below starts with the save.
        test::controlOk(m_server, "clear-requests");
        QTest::mouseClick(form->findChild<QPushButton*>("locationSave"), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        QCOMPARE(test::sent(m_server, "PUT", "/locations/5").first().value("body").toObject().value("location_type"),
                 QJsonValue(QStringLiteral("kiosk")));

        // The counterpart: a type the form offers adds no entry, so the count stays at six. The
        // entry's text is the label Store and its data is the stored value store.
        spawn(screen->openForm(*screen->state()->location(2)));
        form = test::awaitDialog(m_window.get());
        QVERIFY(form);
        QCOMPARE(form->findChild<QComboBox*>("locationType")->count(), 6);
        QCOMPARE(form->findChild<QComboBox*>("locationType")->currentText(), QStringLiteral("Store"));
        QCOMPARE(form->findChild<QComboBox*>("locationType")->currentData().toString(), QStringLiteral("store"));
        // Leaves no dialog open when cleanup() destroys the window.
        form->closeWithoutValue();
    }

    void deleteAsksThenReloads()
    {
        LocationsScreen* screen = openScreen();
        test::controlOk(m_server, "clear-requests");
        spawn(screen->confirmDelete(4));
        ModalLayer* confirm = test::awaitDialog(m_window.get());
        QVERIFY(confirm);
        QVERIFY(test::dialogButton(m_window.get(), QStringLiteral("Cancel")));
        QTest::mouseClick(test::dialogButton(m_window.get(), QStringLiteral("Delete")), Qt::LeftButton);
        // Deleting and reloading run in the background, so the count is polled until five has
        // become four.
        QTRY_COMPARE(screen->state()->locations().size(), 4);
        QVERIFY(!screen->state()->location(4));
        QCOMPARE(test::sent(m_server, "DELETE", "/locations/4").size(), 1);

        // A refused delete is a message and nothing is loaded again.
        m_server.control("fail-next", {{"status", 409}, {"path", "/locations/3"},
                                       {"body", QJsonObject{{"success", false}, {"error", "A warehouse uses it"}}}});
        // Drops the reload made after the first delete; otherwise its GET would be counted below.
        test::controlOk(m_server, "clear-requests");
        // Called on the state directly, which skips the confirmation already tested above.
        test::runTask(screen->state()->remove(3));
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("A warehouse uses it"));
        QCOMPARE(test::sent(m_server, "GET", "/locations").size(), 0);
        QCOMPARE(screen->state()->locations().size(), 4);
    }

    // A reload keeps the cards of unchanged locations (and the keyboard on them).
    void reloadKeepsUnchangedCards()
    {
        LocationsScreen* screen = openScreen();
        // Both pointers are kept for their identity: the test compares them with the cards found
        // after the reload.
        QWidget* store = cardOf(screen, 2);
        QWidget* hq = cardOf(screen, 1);
        auto* menu = store->findChild<QToolButton*>("locationMenu");
        menu->setFocus();
        // Changed through the API client and not through the page, so the page learns of the new
        // city only when it reloads.
        test::runTask(ApiClient::instance().put(QStringLiteral("/locations/1"), QJsonValue(QJsonObject{{"city", "Abovyan"}})));
        QTest::keyClick(menu, Qt::Key_F5);
        // The start of the load is awaited first. Waiting only for the end could pass at once, on
        // the state from before F5.
        QTRY_VERIFY(screen->state()->loading());
        QTRY_VERIFY(!screen->state()->loading());
        QCOMPARE(cardOf(screen, 2), store);
        // Location 1 got a new city, so its card is built anew. The old pointer is only compared,
        // never followed, as its widget may be gone.
        QVERIFY(cardOf(screen, 1) != hq);
        TRY_FOCUS(menu);
    }
};

// Runs the tests inside a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(LocationsScreenTest)
#include "test_locations_screen.moc"
