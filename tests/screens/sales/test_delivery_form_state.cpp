// The delivery form's state: what remains of a line and what a save ships, the order choice with
// its late answers and prefill, and the bodies of new and edited deliveries against the stand-in.

#include "sales_fixture.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/sales/delivery_form_state.h"
#include "widgets/editors/line_item_fields.h"

#include <QJsonDocument>
#include <QSignalSpy>

using namespace orvo;

namespace {

// Both the POST of a new delivery and, with the id appended, the PUT of an edited one are looked
// up under this path.
const QString kDeliveries = QStringLiteral("/customer-interactions/deliveries");
// Seeded orders: 5010 has lines 101 (0.5, 0.25 fulfilled) and 102 (2, 1 fulfilled); 5011 has
// lines 111 (2.5, none fulfilled) and 112 (0.5, 0.25 fulfilled); 5001 is the one delivered to
// Los Angeles.
constexpr qint64 kTwoLineOrder = 5010;
// Shares no line id with kTwoLineOrder, so the ids in the form tell which order's answer was
// applied.
constexpr qint64 kOtherOrder = 5011;
constexpr qint64 kAddressedOrder = 5001;
// The PUT path checked in editedDeliveryKeepsWhatItStores spells this id out as "/301", so the two
// change together.
constexpr qint64 kPlantedDelivery = 301;

// Text that does not parse gives an empty array, as does a document whose root is an object.
QJsonArray array(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).array();
}

// Keeps the order of the items, so a comparison checks the sequence of the lines as well as which
// ones are there.
QList<qint64> lineIds(const QList<QJsonObject>& items)
{
    QList<qint64> ids;
    for (const QJsonObject& item : items)
        ids.append(asInt(item.value(QStringLiteral("id")), 0));
    return ids;
}

// A new delivery's state with the lines of `order` loaded (the choice runs its load).
void chooseAndWait(DeliveryFormState& state, qint64 order)
{
    // chooseOrder returns before the lines arrive; the wait below runs the event loop until they
    // do. The order must have at least one line, or the wait times out. QTRY_VERIFY returns from
    // this helper only, not from the test that called it.
    state.chooseOrder(QString::number(order));
    QTRY_VERIFY(!state.items().isEmpty());
}

}  // namespace

// Runs the form's state without any widget against one local server, shared by all the tests. The
// static quantity rules are checked on plain JSON; the other tests drive a state through its
// setters and loads, then read its fields, its signals, the body it builds or the requests the
// server recorded. Loads and saves are coroutines, so a test either awaits the task itself or
// polls until the state shows the result.
class DeliveryFormStateTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    // Qt Test calls this once before everything else; a failure here keeps the tests from running
    // at all.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // Runs before every test and every data row, so planted answers, posted deliveries and raised
    // fulfilled quantities do not carry over. The empty optional stands for no configured
    // statuses; configuredStatuses sets its own afterwards.
    void init() { QVERIFY(test::resetWithStatuses(m_server, QStringLiteral("delivery"), std::nullopt)); }

    // Quantities come both as JSON numbers and as decimal text, and the rows cover both. What
    // remains is ordered minus fulfilled, with a missing or unreadable value counted as 0.
    void remaining_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown");
        QTest::newRow("part fulfilled") << R"({"quantity": 5, "quantity_fulfilled": 2})" << "3";
        QTest::newRow("fraction, none fulfilled") << R"({"quantity": "2.50", "quantity_fulfilled": "0.00"})" << "2.5";
        QTest::newRow("fulfilled absent") << R"({"quantity": 2.5})" << "2.5";
        QTest::newRow("fractional remainder") << R"({"quantity": "0.50", "quantity_fulfilled": "0.25"})" << "0.25";
        // Neither value can be read, so the result is 0 − 0 and not an error.
        QTest::newRow("unreadable counts 0") << R"({"quantity": "many", "quantity_fulfilled": null})" << "0";
    }

    void remaining()
    {
        QFETCH(QString, line);
        QFETCH(QString, shown);
        const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
        // Compares the text the field would show, which also pins the format: "2.50" less "0.00"
        // reads "2.5", without the trailing zero.
        QCOMPARE(numberFieldText(DeliveryFormState::remainingOf(object)), shown);
    }

    // Each quantity text belongs to the line at the same index. The result is either the lines to
    // send or the name of the first line that asks for too much.
    void deliveredLines_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<QStringList>("quantities");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("overItem");
        // 5 − 2 leaves 3 gift boxes and 2.50 − 0.00 leaves 2.5 of tea; the rows below test against
        // these two limits.
        const QString boxes = R"([{"id": 7, "item_name": "Gift box", "quantity": 5, "quantity_fulfilled": 2},
                                  {"id": 8, "item_name": "Tea", "quantity": "2.50", "quantity_fulfilled": "0.00"}])";
        // The limit is inclusive: exactly 3 and exactly 2.5 both pass.
        QTest::newRow("equal to what remains") << boxes << QStringList{"3", "2.5"}
                                               << R"([{"order_item_id": 7, "quantity": 3}, {"order_item_id": 8, "quantity": 2.5}])" << "";
        // 3.5 is over the 3 that remain. One line over empties the whole result, so the valid 1 of
        // tea is not sent either.
        QTest::newRow("more than remains") << boxes << QStringList{"3.5", "1"} << "[]" << "Gift box";
        // The first line's 1 of 3 is fine, but 2.51 against 2.5 still discards it: no partial list
        // comes back.
        QTest::newRow("the second line over") << boxes << QStringList{"1", "2.51"} << "[]" << "Tea";
        QTest::newRow("0, empty and a lone point skipped") << boxes << QStringList{"0", "."} << "[]" << "";
        // A skipped line does not shift the others: the text "1" at index 1 still goes to id 8.
        QTest::newRow("empty text skipped") << boxes << QStringList{"", "1"} << R"([{"order_item_id": 8, "quantity": 1}])" << "";
        // A list shorter than the lines is accepted; the line without a text is skipped like one
        // with an empty text.
        QTest::newRow("no text for a line") << boxes << QStringList{"2"} << R"([{"order_item_id": 7, "quantity": 2}])" << "";
        // 0.3 − 0.1 is 0.19999999999999998 in binary: typing the remainder is still allowed.
        QTest::newRow("fractional remainder at the tolerance")
            << R"([{"id": 9, "item_name": "Spice", "quantity": 0.3, "quantity_fulfilled": 0.1}])" << QStringList{"0.2"}
            << R"([{"order_item_id": 9, "quantity": 0.2}])" << "";
        // 0.2 exceeds the binary remainder by about 3e-17 and passes, while 0.2000001 exceeds it
        // by about 1e-7 and is refused. The tolerance has to stay between the two.
        QTest::newRow("just past the remainder")
            << R"([{"id": 9, "item_name": "Spice", "quantity": 0.3, "quantity_fulfilled": 0.1}])" << QStringList{"0.2000001"}
            << "[]" << "Spice";
        // With nothing fulfilled 1 remains, so 2 is over. The nameless line is reported as "#",
        // which keeps the message from ending in nothing.
        QTest::newRow("a line without a name") << R"([{"id": 4, "quantity": 1}])" << QStringList{"2"} << "[]" << "#";
    }

    void deliveredLines()
    {
        QFETCH(QString, items);
        QFETCH(QStringList, quantities);
        QFETCH(QString, sent);
        QFETCH(QString, overItem);
        QList<QJsonObject> lines;
        for (const QJsonValue& value : QJsonDocument::fromJson(items.toUtf8()).array())
            lines.append(value.toObject());
        const DeliveryFormState::DeliveredLines delivered = DeliveryFormState::deliveredLines(lines, quantities);
        QCOMPARE(delivered.lines, QJsonDocument::fromJson(sent.toUtf8()).array());
        // No line over and a line with an empty name would both read as empty text here, which is
        // why the nameless row expects "#".
        QCOMPARE(delivered.overItem.value_or(QString()), overItem);
    }

    // Follows the normal path: the order list is loaded by start(), a choice loads that order's
    // lines, and a new choice begins again from nothing.
    void choosingAnOrderLoadsItsLines()
    {
        DeliveryFormState state;
        state.start();
        QTRY_VERIFY(!state.orders().isEmpty());
        // The query is recorded as text, so the limit is compared with "100" and not with a
        // number.
        QCOMPARE(test::apiRequestsTo(m_server, QStringLiteral("/customer-interactions/orders")).first()
                     .value(QStringLiteral("query")).toObject().value(QStringLiteral("limit")).toString(),
                 QStringLiteral("100"));
        chooseAndWait(state, kTwoLineOrder);
        QCOMPARE(lineIds(state.items()), (QList<qint64>{101, 102}));
        // One text per line, in the same order as the items, each starting at "0": nothing is
        // delivered until the user types it.
        QCOMPARE(state.quantities(), (QStringList{"0", "0"}));
        state.setQuantity(1, QStringLiteral("1"));
        // Another choice (the same order too) drops the lines and what was typed at once.
        state.chooseOrder(QString::number(kTwoLineOrder));
        // Checked without returning to the event loop, so chooseOrder itself must clear the lines
        // and not leave it to the answer.
        QVERIFY(state.items().isEmpty());
        // Once the lines are back, the "1" typed before must have become "0" again.
        QTRY_COMPARE(state.quantities(), (QStringList{"0", "0"}));
    }

    // Answers can arrive in another order than the choices were made. One that belongs to an order
    // no longer chosen must not touch the lines, the order or the typed quantities.
    void anEarlierOrdersLateAnswerIsDropped()
    {
        DeliveryFormState state;
        // The first order's detail is slow; the second is chosen before it arrives.
        test::controlOk(m_server, QStringLiteral("delay-next"),
                        {{QStringLiteral("ms"), 600}, {QStringLiteral("path"), QStringLiteral("/orders/%1").arg(kTwoLineOrder)}});
        state.chooseOrder(QString::number(kTwoLineOrder));
        // A second load of the same order gives the test a task to await. QCoro tasks start when
        // called, so this one is already under way when the other order is chosen.
        QCoro::Task<> late = state.loadOrder(kTwoLineOrder);
        state.chooseOrder(QString::number(kOtherOrder));
        QTRY_COMPARE(lineIds(state.items()), (QList<qint64>{111, 112}));
        // Typed after the second order's lines are in, so a late answer that rebuilt the
        // quantities would show as "0".
        state.setQuantity(0, QStringLiteral("2.5"));
        // Waits until this load of the first order has finished. Without it the checks below could
        // pass merely because its answer had not come yet.
        test::runTask(std::move(late));
        QCOMPARE(lineIds(state.items()), (QList<qint64>{111, 112}));
        QCOMPARE(state.orderId(), std::optional<qint64>(kOtherOrder));
        QCOMPARE(state.quantities(), (QStringList{"2.5", "0"}));
    }

    void prefill_data()
    {
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("city");
        // Recipient and address are kept or replaced independently. The address flag covers the
        // street line and the city together.
        QTest::addColumn<bool>("keepsRecipient");
        QTest::addColumn<bool>("keepsAddress");
        QTest::newRow("all empty") << "" << "" << "" << false << false;
        QTest::newRow("typed recipient kept") << "Lilit Avagyan" << "" << "" << true << false;
        // The street line decides for the whole address: with it empty, "Gyumri" gives way to the
        // order's "Los Angeles", so a street is never paired with a city from another address.
        QTest::newRow("a typed city alone is replaced") << "" << "" << "Gyumri" << false << false;
        QTest::newRow("typed address and city kept") << "" << "5 Mashtots Ave" << "Gyumri" << false << true;
    }

    // The texts are set before the order is chosen, since the prefill comes with the order's
    // detail and has to respect what is already there.
    void prefill()
    {
        QFETCH(QString, recipient);
        QFETCH(QString, address);
        QFETCH(QString, city);
        QFETCH(bool, keepsRecipient);
        QFETCH(bool, keepsAddress);
        const QJsonObject order = test::storedRecord(QStringLiteral("orders"), kAddressedOrder);
        const QString orderCustomer = QStringLiteral("%1 %2").arg(order.value(QStringLiteral("customer_first_name")).toString(),
                                                                   order.value(QStringLiteral("customer_last_name")).toString());
        DeliveryFormState state;
        state.setText(QStringLiteral("recipient_name"), recipient);
        state.setText(QStringLiteral("delivery_address_line1"), address);
        state.setText(QStringLiteral("delivery_city"), city);
        state.setText(QStringLiteral("delivery_instructions"), QStringLiteral("Gate code 41"));
        // This returns as soon as the lines are visible and the texts are read right after, so the
        // prefill must be done by the time the lines can be seen.
        chooseAndWait(state, kAddressedOrder);
        QCOMPARE(state.text(QStringLiteral("recipient_name")), keepsRecipient ? recipient : orderCustomer);
        QCOMPARE(state.text(QStringLiteral("delivery_address_line1")), keepsAddress ? address : QStringLiteral("1200 Sunset Blvd"));
        QCOMPARE(state.text(QStringLiteral("delivery_city")), keepsAddress ? city : QStringLiteral("Los Angeles"));
        // Typed instructions survive in every row, whatever happens to the recipient and the
        // address.
        QCOMPARE(state.text(QStringLiteral("delivery_instructions")), QStringLiteral("Gate code 41"));
    }

    void prefillTakesTheOrdersInstructions()
    {
        // The planted order carries a customer_name and a first name, to show which one wins, and
        // an items array with a bare 5 among the objects.
        test::plantAnswer(m_server, QStringLiteral("/customer-interactions/orders/77"),
                    {{QStringLiteral("success"), true},
                     {QStringLiteral("data"), QJsonObject{{QStringLiteral("customer_name"), QStringLiteral("Ararat Trade")},
                                                          {QStringLiteral("customer_first_name"), QStringLiteral("Ani")},
                                                          {QStringLiteral("delivery_instructions"), QStringLiteral("Ring twice.")},
                                                          {QStringLiteral("items"), array(R"([{"id": 1, "quantity": 1}, 5])")}}}});
        DeliveryFormState state;
        chooseAndWait(state, 77);
        QCOMPARE(state.items().size(), 1);  // an entry that is not an object is left out
        // customer_name is preferred: "Ararat Trade" is used and not "Ani".
        QCOMPARE(state.text(QStringLiteral("recipient_name")), QStringLiteral("Ararat Trade"));
        QCOMPARE(state.text(QStringLiteral("delivery_instructions")), QStringLiteral("Ring twice."));
    }

    void aFailedDetailLeavesNoLines()
    {
        // The choice's load fails, and so does the one the test waits for.
        for (int i = 0; i < 2; ++i) {
            // One failing answer for each of the two requests made below.
            test::plantAnswer(m_server, QStringLiteral("/customer-interactions/orders/%1").arg(kTwoLineOrder),
                              {{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Server error")}}, 500);
        }
        DeliveryFormState state;
        QSignalSpy changed(&state, &RecordFormState::changed);
        state.chooseOrder(QString::number(kTwoLineOrder));
        // The load begun by chooseOrder returns no task to the test, so a second one is run to the
        // end here.
        test::runTask(state.loadOrder(kTwoLineOrder));
        QCOMPARE(test::apiRequestsTo(m_server, QStringLiteral("/customer-interactions/orders/%1").arg(kTwoLineOrder)).size(), 2);
        QCOMPARE(changed.count(), 1);  // the choice itself; the failures change nothing
        // The save still goes, with no lines.
        QSignalSpy saved(&state, &RecordFormState::saved);
        QSignalSpy message(&state, &RecordFormState::message);
        test::runTask(state.save());
        QVERIFY(state.items().isEmpty());
        // A failed load leaves nothing to check quantities against, and the save raises no message
        // about it.
        QCOMPARE(message.count(), 0);
        QCOMPARE(saved.count(), 1);
        const QList<QJsonObject> bodies = test::bodiesSent(m_server, QStringLiteral("POST"), kDeliveries);
        QCOMPARE(bodies.size(), 1);
        QCOMPARE(bodies.first().value(QStringLiteral("items")).toArray(), QJsonArray());
        QCOMPARE(bodies.first().value(QStringLiteral("order_id")).toInteger(), kTwoLineOrder);
    }

    // Both checks stop the save before any request goes out.
    void saveChecks_data()
    {
        QTest::addColumn<bool>("chooseOrder");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        QTest::newRow("no order") << false << "" << i18n::tr(QStringLiteral("deliv.needOrder"));
        // The expected text is left empty because it contains the item's name, which is known only
        // after the order has loaded.
        QTest::newRow("more than remains") << true << "1.5" << QString();
    }

    void saveChecks()
    {
        QFETCH(bool, chooseOrder);
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        DeliveryFormState state;
        QString expected = message;
        if (chooseOrder) {
            chooseAndWait(state, kTwoLineOrder);
            state.setQuantity(1, quantity);
            expected = i18n::tr(QStringLiteral("deliv.overQty")) + QStringLiteral(": ") +
                       state.items().at(1).value(QStringLiteral("item_name")).toString();
        }
        QSignalSpy messages(&state, &RecordFormState::message);
        test::runTask(state.save());
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().first().toString(), expected);
        // The early return must leave the saving flag down, or the form would look busy after a
        // mere check.
        QVERIFY(!state.saving());
        QVERIFY(test::bodiesSent(m_server, QStringLiteral("POST"), kDeliveries).isEmpty());
    }

    void newDeliveryIsPosted()
    {
        DeliveryFormState state;
        chooseAndWait(state, kTwoLineOrder);
        state.setQuantity(0, QStringLiteral("0.25"));
        state.setQuantity(1, QStringLiteral("0"));
        // The service type is filled in under its own delivery type, before the switch to
        // "courier" hides it.
        state.chooseDeliveryType(QStringLiteral("service_visit"));
        state.setText(QStringLiteral("service_type"), QStringLiteral("  Boiler check "));
        state.chooseDeliveryType(QStringLiteral("courier"));
        state.setText(QStringLiteral("carrier"), QStringLiteral("   "));
        state.setText(QStringLiteral("notes"), QStringLiteral("  "));
        state.setScheduledDate(QDate(2025, 3, 9));
        QSignalSpy saved(&state, &RecordFormState::saved);
        test::runTask(state.save());
        QCOMPARE(saved.count(), 1);
        // value(0) gives an empty object if nothing was posted, so the checks below fail without
        // reading past the end of the list.
        const QJsonObject body = test::bodiesSent(m_server, QStringLiteral("POST"), kDeliveries).value(0);
        QCOMPARE(body.value(QStringLiteral("order_id")).toInteger(), kTwoLineOrder);
        QCOMPARE(body.value(QStringLiteral("items")).toArray(), array(R"([{"order_item_id": 101, "quantity": 0.25}])"));
        QCOMPARE(body.value(QStringLiteral("delivery_type")).toString(), QStringLiteral("courier"));
        // Hidden under "courier", the service type is still sent as typed.
        QCOMPARE(body.value(QStringLiteral("service_type")).toString(), QStringLiteral("Boiler check"));
        // Blank text is sent in two ways: the carrier as an explicit null, the notes as an empty
        // string. isNull() is false for an absent key, so the carrier key must be in the body.
        QVERIFY(body.value(QStringLiteral("carrier")).isNull());
        QCOMPARE(body.value(QStringLiteral("notes")).toString(), QString());
        QCOMPARE(body.value(QStringLiteral("scheduled_date")).toString(), QStringLiteral("2025-03-09"));
        // No status was chosen and none are configured, so the new delivery goes out as "pending".
        // The package count and the signature flag below are untouched defaults too.
        QCOMPARE(body.value(QStringLiteral("status")).toString(), QStringLiteral("pending"));
        QCOMPARE(body.value(QStringLiteral("number_of_packages")).toInt(), 1);
        QCOMPARE(body.value(QStringLiteral("signature_required")).toBool(), false);
        // The stand-in raised the line's fulfilled quantity.
        const QJsonObject order = test::storedRecord(QStringLiteral("orders"), kTwoLineOrder);
        // 0.25 already fulfilled plus the 0.25 just delivered, stored as text with two decimals.
        QCOMPARE(order.value(QStringLiteral("items")).toArray().at(0).toObject().value(QStringLiteral("quantity_fulfilled")).toString(),
                 QStringLiteral("0.50"));
    }

    // The scheduled date is the stored text's own date: an offset or a zone does not move it to
    // another day, in whichever direction.
    void scheduledDateAsStored_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QString>("shown");
        // In UTC this is already 03:00 on the 15th; converting before taking the date would show
        // the wrong day.
        QTest::newRow("offset west of UTC, evening") << QJsonValue("2025-03-14T22:00:00-05:00") << "2025-03-14";
        // The opposite case: in UTC this is still 21:00 on the 14th.
        QTest::newRow("offset east of UTC, early") << QJsonValue("2025-03-15T01:00:00+04:00") << "2025-03-15";
        QTest::newRow("UTC, late") << QJsonValue("2025-03-14T23:30:00.000Z") << "2025-03-14";
        QTest::newRow("no zone") << QJsonValue("2025-03-14 23:30:00") << "2025-03-14";
        QTest::newRow("date only") << QJsonValue("2025-03-14") << "2025-03-14";
        QTest::newRow("unreadable") << QJsonValue("soon") << "";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "";
    }

    void scheduledDateAsStored()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(QString, shown);
        // A record passed to the constructor makes this an edit, and no server call is needed to
        // read the date or build the body.
        DeliveryFormState state(QJsonObject{{"id", kPlantedDelivery}, {"scheduled_date", stored}});
        QCOMPARE(state.scheduledDate(), shown);
        const QJsonValue sent = state.body().value(QStringLiteral("scheduled_date"));
        // A date that could not be read is sent as null, not as an empty string.
        QCOMPARE(sent, shown.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(shown));
    }

    void packages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("sent");
        QTest::newRow("emptied") << "" << 1;
        // Only an empty field falls back to 1; a typed 0 is a value of its own.
        QTest::newRow("zero stays") << "0" << 0;
        QTest::newRow("a count") << "3" << 3;
    }

    void packages()
    {
        QFETCH(QString, text);
        QFETCH(int, sent);
        DeliveryFormState state;
        QCOMPARE(state.text(QStringLiteral("number_of_packages")), QStringLiteral("1"));
        state.setText(QStringLiteral("number_of_packages"), text);
        // A missing or non-numeric count would read as -1, which no row expects.
        QCOMPARE(state.body().value(QStringLiteral("number_of_packages")).toInt(-1), sent);
    }

    // Only the carrier is changed, so everything else in the body shows what an edit carries over
    // from the stored record.
    void editedDeliveryKeepsWhatItStores()
    {
        const QJsonObject stored = test::storedRecord(QStringLiteral("deliveries"), kPlantedDelivery);
        DeliveryFormState state(stored);
        test::runTask(state.loadStatuses());
        QVERIFY(state.isEdit());
        QCOMPARE(state.title(), i18n::tr(QStringLiteral("common.edit")) + QStringLiteral(" · DEL-2025-00001"));
        QCOMPARE(state.orderNumber(), stored.value(QStringLiteral("order_number")).toString());
        QCOMPARE(state.scheduledDate(), QStringLiteral("2025-03-07"));
        // A type and a status the form does not offer stay, as last entries.
        QCOMPARE(state.deliveryTypeChoices().last().value, QStringLiteral("freight"));
        // Exactly one entry more than the offered types: the stored "freight" is added once and
        // replaces none of them.
        QCOMPARE(state.deliveryTypeChoices().size(), DeliveryFormState::deliveryTypes().size() + 1);
        QCOMPARE(state.status().choices().last().value, QStringLiteral("in_transit"));
        QCOMPARE(state.status().selected(), QStringLiteral("in_transit"));
        state.setText(QStringLiteral("carrier"), QStringLiteral("HayPost"));
        test::runTask(state.save());
        const QList<QJsonObject> bodies = test::bodiesSent(m_server, QStringLiteral("PUT"), kDeliveries + QStringLiteral("/301"));
        QCOMPARE(bodies.size(), 1);
        const QJsonObject body = bodies.first();
        // An edit leaves out the order and its lines altogether; they are sent only when a
        // delivery is created.
        QVERIFY(!body.contains(QStringLiteral("order_id")));
        QVERIFY(!body.contains(QStringLiteral("items")));
        QCOMPARE(body.value(QStringLiteral("delivery_type")).toString(), QStringLiteral("freight"));
        QCOMPARE(body.value(QStringLiteral("status")).toString(), QStringLiteral("in_transit"));
        QCOMPARE(body.value(QStringLiteral("carrier")).toString(), QStringLiteral("HayPost"));
        // Nothing in this test sets the assignee, so the stored one has to come back in the body
        // by itself.
        QCOMPARE(body.value(QStringLiteral("assigned_to")).toInteger(), stored.value(QStringLiteral("assigned_to")).toInteger());
        QCOMPARE(body.value(QStringLiteral("scheduled_date")).toString(), QStringLiteral("2025-03-07"));
    }

    // With configured statuses the body carries the status id as text. A new delivery with none
    // chosen sends null, unlike the "pending" sent when none are configured.
    void configuredStatuses_data()
    {
        QTest::addColumn<QString>("storedStatusId");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QJsonValue>("sent");
        QTest::newRow("new, none chosen") << "" << "" << QJsonValue(QJsonValue::Null);
        QTest::newRow("new, one chosen") << "" << "32" << QJsonValue(QStringLiteral("32"));
        QTest::newRow("edited keeps its id") << "31" << "" << QJsonValue(QStringLiteral("31"));
        QTest::newRow("edited, another chosen") << "31" << "32" << QJsonValue(QStringLiteral("32"));
    }

    void configuredStatuses()
    {
        QFETCH(QString, storedStatusId);
        QFETCH(QString, picked);
        QFETCH(QJsonValue, sent);
        // Has to come before loadStatuses(), which fetches the list; init() left the server with
        // no statuses configured.
        test::setStatuses(m_server, QStringLiteral("delivery"),
                          QJsonArray{test::configuredStatus(31, QStringLiteral("Planned")), test::configuredStatus(32, QStringLiteral("On the way"))});
        // Left empty, this makes the state a new delivery; with a record it becomes an edit.
        std::optional<QJsonObject> delivery;
        if (!storedStatusId.isEmpty()) {
            delivery = QJsonObject{{QStringLiteral("id"), 301},
                                   {QStringLiteral("status"), storedStatusId},
                                   {QStringLiteral("status_id"), storedStatusId.toInt()}};
        }
        DeliveryFormState state(delivery);
        test::runTask(state.loadStatuses());
        QVERIFY(state.status().isConfigured());
        // The stored id 31 is one of the two configured, so no extra entry is added for it, unlike
        // "in_transit" in the edit test.
        QCOMPARE(state.status().choices().size(), 2);
        if (!picked.isEmpty())
            state.chooseStatus(picked);
        QCOMPARE(state.body().value(QStringLiteral("status")), sent);
    }

    void refusedSaveKeepsTheForm()
    {
        // Resets the data once more and signs in with an account that is not allowed to create
        // deliveries.
        QVERIFY(test::resetAndSignIn(m_server, QStringLiteral("sales@orvo.example"), QStringLiteral("sales1234")));
        DeliveryFormState state;
        chooseAndWait(state, kTwoLineOrder);
        state.setQuantity(1, QStringLiteral("1"));
        QSignalSpy messages(&state, &RecordFormState::message);
        test::runTask(state.save());
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().first().toString(), QStringLiteral("You do not have permission to do this"));
        // After a refusal the form is ready for another try, with the typed quantity still in
        // place.
        QVERIFY(!state.saving());
        QCOMPARE(state.quantities().at(1), QStringLiteral("1"));
    }
};

// Supplies main() and the application object whose event loop the waits and coroutines need. The
// .moc include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(DeliveryFormStateTest)
#include "test_delivery_form_state.moc"
