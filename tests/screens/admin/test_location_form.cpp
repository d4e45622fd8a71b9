// The location form against the stand-in: the body it builds, what a new location's save sends,
// the calls an edit makes for its phones, and how a failing call in the middle of that sequence
// keeps the form, reloads the list behind it and is retried without sending twice.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "screen_window.h"
#include "task_runner.h"

#include "screens/admin/location_form_state.h"
#include "screens/admin/location_form_view.h"
#include "screens/admin/locations_api.h"
#include "screens/admin/locations_screen.h"
#include "screens/admin/locations_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/busy_button.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

// Turns the log into short lines such as "PUT /locations/1", in log order and without the GETs, so
// a whole sequence compares as one list. Reloads and stored() do not disturb it.
QStringList calls(const QList<QJsonObject>& log)
{
    QStringList out;
    for (const QJsonObject& r : log) {
        const QString method = r.value("method").toString();
        // Cuts the 7 characters of "/api/v1", so "/api/v1/locations/1" becomes "/locations/1". The
        // paths are taken to start with that prefix.
        if (method != QLatin1String("GET"))
            out << method + QLatin1Char(' ') + r.value("path").toString().mid(int(QStringLiteral("/api/v1").size()));
    }
    return out;
}

// Reads the location from the server again, so a test sees what was saved and not what the form
// believes. An unknown id gives a default item, which then fails the caller's comparisons.
LocationItem stored(qint64 id)
{
    const QList<LocationItem> all = test::runTask(locations_api::locations());
    for (const LocationItem& l : all) {
        if (l.id == id)
            return l;
    }
    return {};
}

}  // namespace

// Some tests drive LocationFormState alone for bodies and call sequences; the others go through
// the screen for focus, notes, busy state and reloads. Both judge the result by the server's log,
// so the moment at which a test clears that log decides what its counts mean.
class LocationFormTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Owns the shown window. Pointers to the screen, the form and its fields end with it in
    // cleanup().
    std::unique_ptr<QWidget> m_window;

    LocationsScreen* openScreen()
    {
        auto* screen = test::showInWindow<LocationsScreen>(m_window, {1100, 800});
        (void)QTest::qWaitFor([screen] { return !screen->state()->loading(); }, 5000);
        // Clears the first load from the log after it has ended, so a later count of one GET on
        // /locations means exactly one reload.
        test::controlOk(m_server, "clear-requests");
        return screen;
    }

    // Opens the form for a new location when there is no id. A given id has to be in the loaded
    // list, because the lookup is dereferenced without a check; openScreen() must therefore come
    // first.
    ModalLayer* openForm(LocationsScreen* screen, std::optional<qint64> id)
    {
        std::optional<LocationItem> location;
        if (id)
            location = *screen->state()->location(*id);
        // Not awaited, so the test can go on to fill in the form while the task is still running.
        spawn(screen->openForm(location));
        return test::awaitDialog(m_window.get());
    }

    template <typename W>
    W* inDialog(const char* name)
    {
        return test::inDialog<W>(m_window.get(), name);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        // English is needed because texts such as "Required" and "Support · ext 3" are compared
        // literally.
        QVERIFY(test::resetInEnglish(m_server));
        test::controlOk(m_server, "locations-reset");
        // Drops what the preparation itself has logged, for the tests that count calls without
        // openScreen().
        test::controlOk(m_server, "clear-requests");
    }

    void cleanup() { m_window.reset(); }

    // Every text key goes, trimmed, an empty field as an empty text; the keys keep their order.
    void bodyHoldsEveryTextKeyTrimmed()
    {
        // No stored location, so the values not set below show the defaults of a new one: type
        // "branch", not primary, active.
        LocationFormState form(std::nullopt);
        form.name = QStringLiteral("  Abovyan branch ");
        form.addressLine1 = QStringLiteral(" Kotayk St 4 ");
        form.country = QStringLiteral("\tArmenia");
        form.description = QStringLiteral(" Opens at 10 \n");
        const OrderedJsonObject body = form.body();
        // The order needs a check of its own, as a QJsonObject sorts its keys and the comparison
        // below cannot see it. The list also shows that empty coordinates add no key, unlike empty
        // texts.
        QCOMPARE(body.keys(), (QStringList{"location_name", "location_type", "address_line1", "address_line2", "city",
                                           "state_province", "postal_code", "country", "description", "is_primary",
                                           "is_active"}));
        QCOMPARE(body.toObject(), (QJsonObject{{"location_name", "Abovyan branch"}, {"location_type", "branch"},
                                               {"address_line1", "Kotayk St 4"}, {"address_line2", ""}, {"city", ""},
                                               {"state_province", ""}, {"postal_code", ""}, {"country", "Armenia"},
                                               {"description", "Opens at 10"}, {"is_primary", false}, {"is_active", true}}));
    }

    // A coordinate goes as a number or not at all. Blanks around it are dropped, while a decimal
    // comma is not read as a decimal point.
    void coordinatesOnlyWhenNumeric_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QJsonValue>("sent");  // undefined: the key is left out
        QTest::newRow("decimal") << "40.1811" << QJsonValue(40.1811);
        QTest::newRow("signed, blanks around") << "  -44.5 " << QJsonValue(-44.5);
        QTest::newRow("whole") << "40" << QJsonValue(40.0);
        QTest::newRow("cleared") << "" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("blanks") << "   " << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("decimal comma") << "40,18" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("words") << "north" << QJsonValue(QJsonValue::Undefined);
        // Number parsers may accept this word and the next one, but JSON has no such numbers, so
        // both count as not numeric.
        QTest::newRow("not a number") << "NaN" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("infinite") << "Infinity" << QJsonValue(QJsonValue::Undefined);
    }
    void coordinatesOnlyWhenNumeric()
    {
        QFETCH(QString, typed);
        QFETCH(QJsonValue, sent);
        // A stored location brings both coordinates, so the cleared case shows that emptying a
        // filled field leaves the key out too.
        LocationFormState form(stored(1));
        QCOMPARE(form.latitude, QStringLiteral("40.1672"));  // a number from the server, as its text
        QCOMPARE(form.longitude, QStringLiteral("44.5126"));
        form.latitude = typed;
        form.longitude = typed;
        const QJsonObject body = form.body().toObject();
        // value() gives undefined for a missing key, so this one comparison covers both the
        // numbers and the keys left out.
        QCOMPARE(body.value("latitude"), sent);
        QCOMPARE(body.value("longitude"), sent);
    }

    // A new location goes in one POST with its phones; the first one added is the primary one and
    // an extension of blanks is no extension.
    void newLocationPostsItsPhones()
    {
        LocationFormState form(std::nullopt);
        form.name = QStringLiteral("Abovyan branch");
        // A refused number must leave nothing behind: the next phone still counts as the first and
        // becomes the primary one.
        QVERIFY(!form.addPhone(QStringLiteral("   "), QStringLiteral("main"), QString()));
        QVERIFY(form.addPhone(QStringLiteral(" +374 222 1 11 11 "), QStringLiteral("main"), QStringLiteral("   ")));
        QVERIFY(form.addPhone(QStringLiteral("+374 222 1 11 12"), QStringLiteral("fax"), QStringLiteral(" 12 ")));
        QVERIFY(test::runTask(form.save()));
        const QList<QJsonObject> posts = test::sent(m_server, "POST", "/locations");
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = posts.first().value("body").toObject();
        // Compared as a whole, so an extension key sent with an empty text for the first phone
        // would fail.
        QCOMPARE(body.value("phones").toArray(),
                 (QJsonArray{QJsonObject{{"phone_number", "+374 222 1 11 11"}, {"phone_type", "main"}, {"is_primary", true}},
                             QJsonObject{{"phone_number", "+374 222 1 11 12"}, {"phone_type", "fax"}, {"extension", "12"},
                                         {"is_primary", false}}}));
        // Looks at the raw text because the parsed body has lost the order in which the keys were
        // sent.
        QVERIFY(posts.first().value("body_text").toString().startsWith(QStringLiteral("{\"location_name\":")));
        // The phones went inside that POST, with no calls of their own.
        QCOMPARE(calls(test::requestLog(m_server)), QStringList{"POST /locations"});
    }

    // The stored location 1 has phones A (id 1) and B (id 2).
    void editSendsPutThenPhoneChanges_data()
    {
        QTest::addColumn<QString>("added");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("remove A, add C") << "+374 10 555 199"
                                         << QStringList{"PUT /locations/1", "DELETE /locations/1/phones/1",
                                                        "POST /locations/1/phones"};
        // Stored phones are never changed in place: the same number again is a new phone.
        QTest::newRow("remove A, add A again") << "+374 10 555 100"
                                               << QStringList{"PUT /locations/1", "DELETE /locations/1/phones/1",
                                                              "POST /locations/1/phones"};
    }
    // Saves an edit straight from the state. The location goes first, then the removals, then the
    // additions.
    void editSendsPutThenPhoneChanges()
    {
        QFETCH(QString, added);
        QFETCH(QStringList, expected);
        LocationFormState form(stored(1));
        QCOMPARE(form.phones().size(), 2);
        // Index 0 is phone A; B stays untouched.
        form.removePhone(0);
        QVERIFY(form.addPhone(added, QStringLiteral("mobile"), QString()));
        // Removes the GETs made by stored(), so the log starts with the PUT and log.first() below
        // is that request.
        test::controlOk(m_server, "clear-requests");
        QVERIFY(test::runTask(form.save()));
        const QList<QJsonObject> log = test::requestLog(m_server);
        QCOMPARE(calls(log), expected);
        // Unlike a new location, an edit leaves the phones out of the main body and sends them
        // through their own paths.
        QVERIFY(!log.first().value("body").toObject().contains("phones"));
        QCOMPARE(test::sent(m_server, "POST", "/locations/1/phones").first().value("body").toObject(),
                 (QJsonObject{{"phone_number", added}, {"phone_type", "mobile"}, {"is_primary", false}}));
        const LocationItem after = stored(1);
        // Two phones less A plus the added one.
        QCOMPARE(after.phones.size(), 2);
        QCOMPARE(after.phones.first().id, std::optional<qint64>(2));  // B kept, not sent again
        QCOMPARE(after.phones.last().phoneNumber, added);
    }

    // A blank name keeps the form open with the field's note; what was typed stays.
    void emptyNameKeepsTheForm()
    {
        LocationsScreen* screen = openScreen();
        QVERIFY(openForm(screen, 1));
        auto* name = inDialog<QLineEdit>("locationName");
        TRY_FOCUS(name);
        name->clear();
        // Blanks alone have to count as an empty name.
        QTest::keyClicks(name, QStringLiteral("   "));
        // Typed after the stored "Yerevan", so the check below can tell kept input from a field
        // filled anew.
        QTest::keyClicks(inDialog<QLineEdit>("city"), QStringLiteral(" centre"));
        QTest::mouseClick(inDialog<QPushButton>("locationSave"), Qt::LeftButton);
        QTRY_COMPARE(inDialog<QLabel>("locationNameError")->text(), QStringLiteral("Required"));
        QVERIFY(inDialog<QLabel>("locationNameError")->isVisible());
        QVERIFY(ModalLayer::topmost(m_window.get()));
        QCOMPARE(inDialog<QLineEdit>("city")->text(), QStringLiteral("Yerevan centre"));
        // After the refused save the focus has to be back in the name, though the typing had moved
        // on to the city.
        TRY_FOCUS(name);
        test::runTask(locations_api::locations());  // marks the end of the log
        QCOMPARE(calls(test::requestLog(m_server)), QStringList());
        QTest::keyClicks(name, QStringLiteral("HQ"));
        // Typing a name takes the note away at once, without another press of Save.
        QVERIFY(!inDialog<QLabel>("locationNameError")->isVisible());
    }

    // One call of the sequence fails: the form stays with its input and the message, the list
    // behind it loads again, and Save once more sends only what the server did not take.
    void failingCallKeepsTheFormAndIsRetriedOnce_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("retried");
        // The removal failed, so the retry repeats it and then makes the addition that was not
        // reached. The PUT is sent again in both cases.
        QTest::newRow("phone removal") << "/locations/1/phones/1"
                                       << QStringList{"PUT /locations/1", "DELETE /locations/1/phones/1",
                                                      "POST /locations/1/phones"};
        // Here the removal had been accepted, so the retry must leave the DELETE out and send only
        // the addition after the PUT.
        QTest::newRow("phone addition") << "/locations/1/phones"
                                        << QStringList{"PUT /locations/1", "POST /locations/1/phones"};
    }
    void failingCallKeepsTheFormAndIsRetriedOnce()
    {
        QFETCH(QString, failing);
        QFETCH(QStringList, retried);
        LocationsScreen* screen = openScreen();
        ModalLayer* form = openForm(screen, 1);
        QVERIFY(form);
        // The first row is phone A, the one whose path fails in the removal case.
        QTest::mouseClick(form->findChildren<QToolButton*>("removePhone").first(), Qt::LeftButton);
        QCOMPARE(form->findChildren<QWidget*>("phoneRow").size(), 1);
        // The phone dialog over the form adds the row at once.
        QTest::mouseClick(inDialog<QPushButton>("addPhone"), Qt::LeftButton);
        // The form is passed along so that the layer above it is awaited and not the form itself.
        ModalLayer* phoneDialog = test::awaitDialog(m_window.get(), form);
        QVERIFY(phoneDialog);
        TRY_FOCUS(phoneDialog->findChild<QComboBox*>("phoneType"));
        // Confirming without a number leaves the phone dialog open with its own note.
        QTest::mouseClick(phoneDialog->findChild<QPushButton*>("addPhoneConfirm"), Qt::LeftButton);
        QCOMPARE(phoneDialog->findChild<QLabel*>("phoneNumberError")->text(), QStringLiteral("Required"));
        auto* kind = phoneDialog->findChild<QComboBox*>("phoneType");
        kind->setCurrentIndex(kind->findData(QStringLiteral("support")));
        QTest::keyClicks(phoneDialog->findChild<QLineEdit*>("phoneNumber"), QStringLiteral("+374 10 555 177"));
        QTest::keyClicks(phoneDialog->findChild<QLineEdit*>("phoneExtension"), QStringLiteral("3"));
        QTest::mouseClick(phoneDialog->findChild<QPushButton*>("addPhoneConfirm"), Qt::LeftButton);
        // The phone dialog has closed and the form, the same layer as before, is on top again.
        QTRY_COMPARE(ModalLayer::topmost(m_window.get()), form);
        QCOMPARE(form->findChildren<QLabel*>("phoneDetailText").last()->text(), QStringLiteral("Support · ext 3"));
        // Added to the stored "0023"; the resulting "0023-1" shows later whether the PUT was
        // stored.
        QTest::keyClicks(inDialog<QLineEdit>("postalCode"), QStringLiteral("-1"));

        // Planted after the page has loaded and right before Save. The failure is for one request,
        // so the retry gets through.
        m_server.control("fail-next", {{"status", 500}, {"path", failing},
                                       {"body", QJsonObject{{"success", false}, {"error", "Phone list is locked"}}}});
        QTest::mouseClick(inDialog<QPushButton>("locationSave"), Qt::LeftButton);
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("Phone list is locked"));
        QCOMPARE(ModalLayer::topmost(m_window.get()), form);
        QCOMPARE(inDialog<QLineEdit>("postalCode")->text(), QStringLiteral("0023-1"));
        // Phone B and the added one: the failure neither brings back the removed row nor drops the
        // new one.
        QCOMPARE(form->findChildren<QWidget*>("phoneRow").size(), 2);
        // The PUT went through: the cards behind the form show what is stored now.
        QTRY_COMPARE(test::sent(m_server, "GET", "/locations").size(), 1);
        // The GET is logged before its answer is in the list, so the end of loading is awaited
        // before the item is read.
        QTRY_VERIFY(!screen->state()->loading());
        QCOMPARE(screen->state()->location(1)->postalCode, std::optional<QString>(QStringLiteral("0023-1")));

        // Follows the finished reload, so the next count starts from zero and covers the second
        // save alone.
        test::controlOk(m_server, "clear-requests");
        QTest::mouseClick(inDialog<QPushButton>("locationSave"), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        QTRY_COMPARE(test::sent(m_server, "GET", "/locations").size(), 1);  // the reload after closing
        QCOMPARE(calls(test::requestLog(m_server)), retried);
        const LocationItem after = stored(1);
        // B and the new phone; an addition sent twice would make three.
        QCOMPARE(after.phones.size(), 2);
        QCOMPARE(after.phones.last().extension, std::optional<QString>(QStringLiteral("3")));
    }

    // While the sequence runs Save is busy, nothing closes the form, and the cards' menus wait.
    void saveIsClosedWhileTheSequenceRuns()
    {
        LocationsScreen* screen = openScreen();
        QVERIFY(openForm(screen, 1));
        // Found before the form opens a request, and enabled then, which makes the later disabled
        // state a real change.
        auto* menu = screen->findChildren<QToolButton*>("locationMenu").first();
        QVERIFY(menu->isEnabled());
        // Holds the PUT for 400 ms, long enough to look at the busy state before the answer ends
        // it.
        m_server.control("delay-next", {{"ms", 400}, {"path", "/locations/1"}});
        auto* save = inDialog<BusyButton>("locationSave");
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(save->isBusy());
        QVERIFY(!inDialog<QPushButton>("locationCancel")->isEnabled());
        QVERIFY(!inDialog<QPushButton>("addPhone")->isEnabled());
        QVERIFY(screen->state()->saving());
        QVERIFY(!menu->isEnabled());
        // Asking the layer itself to close is refused as well, not just the Cancel button.
        QVERIFY(!ModalLayer::topmost(m_window.get())->requestClose());
        QTest::mouseClick(save, Qt::LeftButton);  // a second press sends nothing more
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        QVERIFY(!screen->state()->saving());
        // One save leads to one reload of the list, even after two presses.
        QTRY_COMPARE(test::sent(m_server, "GET", "/locations").size(), 1);
        // The phones were not touched, so the PUT is the whole sequence.
        QCOMPARE(calls(test::requestLog(m_server)), QStringList{"PUT /locations/1"});
    }
};

QTEST_MAIN(LocationFormTest)
#include "test_location_form.moc"
