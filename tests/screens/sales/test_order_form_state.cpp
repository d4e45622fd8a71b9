// The order form's state against the stand-in: totals, the payment modes, the request body, the
// two late loads and the save's checks and failures.

#include "sales_fixture.h"

#include "i18n/i18n.h"
#include "screens/sales/order_form_state.h"

#include <QSignalSpy>

using namespace orvo;

namespace {

// A new order is posted to this path as it stands; an edited one is put to it with "/" and the id
// added.
const QString kOrders = QStringLiteral("/customer-interactions/orders");

// Discount and tax are amounts for the whole line, not per unit. line(2, 1500, 100, 20) is worth
// 3000 − 100 + 20 = 2920; per unit it would be 2840.
OrderItem line(double quantity, double price, double discount = 0, double tax = 0)
{
    OrderItem item;
    item.productId = 1;
    item.itemName = QStringLiteral("Armenian coffee 250 g");
    item.quantity = quantity;
    item.unitPrice = price;
    item.discountAmount = discount;
    item.taxAmount = tax;
    return item;
}

// An order as the server would send it, read by the record reader.
OrderRecord orderWith(const QJsonObject& fields)
{
    QJsonObject raw{{QStringLiteral("id"), 5100}, {QStringLiteral("order_number"), QStringLiteral("ORD-2025-00101")},
                    {QStringLiteral("contact_id"), 1000}, {QStringLiteral("first_name"), QStringLiteral("Ani")},
                    {QStringLiteral("last_name"), QStringLiteral("Hakobyan")}};
    // insert() replaces a key that is already there, so a test can override one of the defaults
    // above as well as add fields.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        raw.insert(it.key(), it.value());
    // Because the reader does the conversion, tests can pass values in the shapes the server uses,
    // such as an id as 7001 or as "7001".
    return OrderRecord::fromJson(raw);
}

// The same contact id and name that orderWith() gives its orders.
PickedContact someCustomer()
{
    return {1000, QStringLiteral("Ani Hakobyan")};
}

// Builds the whole body anew on each call, so the value reflects the state at that moment. A key
// that is absent gives an undefined value, which is not equal to null; comparing with null
// therefore also proves that the key is sent.
QJsonValue bodyValue(const OrderFormState& state, const char* key)
{
    return state.body().value(QLatin1String(key));
}

}  // namespace

// The state is driven without any widget: setters stand for the user's input, the loads and the
// save are tasks run to their end, and the outcome is read from getters, signals and body(). Since
// body() is also what a save sends, most rules are checked on it without a request.
class OrderFormStateTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // Runs before each test function and each data row. Tests that depend on the list of statuses
    // set it themselves afterwards, before they load it.
    void init() { QVERIFY(test::resetWithStatuses(m_server, QStringLiteral("order"), std::nullopt)); }

    void newOrderDefaults()
    {
        // An empty list stands for a company that has configured no statuses. The load then
        // succeeds but leaves the built-in "pending" selected, and isConfigured() stays false.
        test::setStatuses(m_server, QStringLiteral("order"), QJsonArray());
        OrderFormState state;
        test::runTask(state.loadStatuses());
        QVERIFY(!state.isEdit());
        QCOMPARE(state.title(), i18n::tr(QStringLiteral("rec.newOrder")));
        // A new order goes to the signed-in user, so the bootstrap data has to be in place before
        // the state is created.
        QCOMPARE(state.assignee(), std::optional<qint64>(AppState::instance().bootstrap()->user.id));
        QCOMPARE(state.orderType(), QStringLiteral("product_sale"));
        QCOMPARE(state.discountText(), QStringLiteral("0"));
        QCOMPARE(state.shippingText(), QStringLiteral("0"));
        QCOMPARE(state.paymentMode(), QStringLiteral("later"));
        QCOMPARE(state.status().selected(), QStringLiteral("pending"));
        QCOMPARE(state.currency(), QStringLiteral("AMD"));
        QVERIFY(!state.status().isConfigured());
    }

    void total_data()
    {
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("shipping");
        QTest::addColumn<double>("total");
        // Lines: 2 × 1500 − 100 + 20 = 2920 and 0.5 × 3000 = 1500: subtotal 4420.
        QTest::newRow("plain") << "0" << "0" << 4420.0;
        // Discount is taken off the subtotal and shipping added: 4420 − 420 + 1500 = 5500. The
        // next row does the same with fractions, 4420 − 0.5 + 10.25 = 4429.75.
        QTest::newRow("discount and shipping") << "420" << "1500" << 5500.0;
        QTest::newRow("fractions") << "0.5" << "10.25" << 4429.75;
        // Text with two points is not cut to a readable start such as 1.2: the whole discount
        // counts as 0, so 4420 + 100 = 4520.
        QTest::newRow("unreadable discount counts 0") << "1.2.3" << "100" << 4520.0;
        QTest::newRow("empty texts count 0") << "" << "" << 4420.0;
    }

    void total()
    {
        QFETCH(QString, discount);
        QFETCH(QString, shipping);
        QFETCH(double, total);
        OrderFormState state;
        *state.items() = {line(2, 1500, 100, 20), line(0.5, 3000)};
        state.setDiscountText(discount);
        state.setShippingText(shipping);
        // The subtotal is the same in each row because discount and shipping enter only the total.
        QCOMPARE(state.subtotal(), 4420.0);
        QCOMPARE(state.total(), total);
        // The body carries numbers, not the typed text, and they follow the same reading of text
        // as amountOf().
        QCOMPARE(bodyValue(state, "discount_amount").toDouble(), amountOf(discount));
        QCOMPARE(bodyValue(state, "shipping_amount").toDouble(), amountOf(shipping));
    }

    // The orders carry no payment mode, only the amounts, so the form has to work it out: an
    // amount equal to the total is "paid", a smaller one "partial", and 0 is "later".
    void paymentModeOnEdit_data()
    {
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("amountText");
        // The text stays "0" although 100 was paid: it belongs to the "partial" mode, while "paid"
        // takes its amount from the total.
        QTest::newRow("paid in full") << 100.0 << 100.0 << "paid" << "0";
        QTest::newRow("part paid") << 40.0 << 100.0 << "partial" << "40";
        QTest::newRow("part paid, fraction") << 40.5 << 100.0 << "partial" << "40.5";
        QTest::newRow("nothing paid") << 0.0 << 100.0 << "later" << "0";
        // 5 more than covers a total of 0, yet the mode is "partial". A zero total never counts as
        // paid in full here, and the 5 stays visible in the amount.
        QTest::newRow("paid on a zero total") << 5.0 << 0.0 << "partial" << "5";
    }

    void paymentModeOnEdit()
    {
        QFETCH(double, paid);
        QFETCH(double, total);
        QFETCH(QString, mode);
        QFETCH(QString, amountText);
        // The paid amount is given as text and the total as a number, so the reader has to accept
        // both forms.
        OrderFormState state(orderWith({{QStringLiteral("amount_paid"), QString::number(paid)},
                                        {QStringLiteral("total_amount"), total}}));
        QCOMPARE(state.paymentMode(), mode);
        QCOMPARE(state.amountPaidText(), amountText);
    }

    void amountPaidFollowsTheMode()
    {
        OrderFormState state;
        *state.items() = {line(2, 1500)};
        state.setPaymentMode(QStringLiteral("paid"));
        // The total at the moment of saving, discount and shipping included.
        state.setDiscountText(QStringLiteral("500"));
        state.setShippingText(QStringLiteral("250"));
        // 2 × 1500 − 500 + 250 = 2750. The mode was set before the discount and the shipping, so
        // an amount fixed at that moment would have been 3000.
        QCOMPARE(bodyValue(state, "amount_paid").toDouble(), 2750.0);
        state.setPaymentMode(QStringLiteral("partial"));
        state.setAmountPaidText(QStringLiteral("1000.5"));
        QCOMPARE(bodyValue(state, "amount_paid").toDouble(), 1000.5);
        // As with the discount, unreadable text counts as 0 and does not stop the body from being
        // built.
        state.setAmountPaidText(QStringLiteral("1..0"));
        QCOMPARE(bodyValue(state, "amount_paid").toDouble(), 0.0);
        state.setPaymentMode(QStringLiteral("later"));
        QCOMPARE(bodyValue(state, "amount_paid").toDouble(), 0.0);
        // An unknown mode is not taken over: the state is still in "later", where it was before
        // the call.
        state.setPaymentMode(QStringLiteral("bogus"));
        QCOMPARE(state.paymentMode(), QStringLiteral("later"));
    }

    void dueDateOnlyWhenPayingLater()
    {
        OrderFormState state;
        // A new state starts in "later", so the date is sent without a mode being set first.
        state.setDueDate(QDate(2026, 2, 10));
        QCOMPARE(bodyValue(state, "payment_due_date"), QJsonValue(QStringLiteral("2026-02-10")));
        state.setPaymentMode(QStringLiteral("paid"));
        QCOMPARE(bodyValue(state, "payment_due_date"), QJsonValue(QJsonValue::Null));
        state.setPaymentMode(QStringLiteral("partial"));
        QCOMPARE(bodyValue(state, "payment_due_date"), QJsonValue(QJsonValue::Null));
        // Kept on screen meanwhile, and sent again once back in "later".
        QCOMPARE(state.dueDate(), QStringLiteral("2026-02-10"));
        state.setPaymentMode(QStringLiteral("later"));
        QCOMPARE(bodyValue(state, "payment_due_date"), QJsonValue(QStringLiteral("2026-02-10")));
    }

    void datePickerRange()
    {
        // Shortly after midnight: "yesterday" is the moment 24 hours back, the day before.
        const DatePickerOptions options = OrderFormState::datePickerOptions(QDateTime(QDate(2026, 1, 1), QTime(0, 30)));
        // The moment is passed in, which lets the test fix it. 00:30 on 1 January minus 24 hours
        // is 00:30 on 31 December, so the first day offered lies in the previous year.
        QCOMPARE(options.firstDate, QDate(2025, 12, 31));
        QCOMPARE(options.initialDate, QDate(2026, 1, 1));
        // The range ends three calendar years on. Counting 3 × 365 days would stop one day short,
        // at 31 December 2028, because 2028 is a leap year.
        QCOMPARE(options.lastDate, QDate(2029, 1, 1));
    }

    void bodyTexts()
    {
        OrderFormState state;
        // The two notes treat emptiness differently: empty notes go as an empty string, empty
        // customer notes as null. Text is trimmed first, so three spaces in the customer notes are
        // null as well.
        QCOMPARE(bodyValue(state, "notes"), QJsonValue(QString()));
        QCOMPARE(bodyValue(state, "customer_notes"), QJsonValue(QJsonValue::Null));
        state.setNotes(QStringLiteral("  Pays by bank transfer only.  "));
        state.setCustomerNotes(QStringLiteral("   "));
        QCOMPARE(bodyValue(state, "notes"), QJsonValue(QStringLiteral("Pays by bank transfer only.")));
        QCOMPARE(bodyValue(state, "customer_notes"), QJsonValue(QJsonValue::Null));

        // The address typed before the switch went off still goes.
        state.setRequiresDelivery(true);
        state.setDeliveryField(QStringLiteral("delivery_address_line1"), QStringLiteral(" 12 Abovyan St "));
        state.setDeliveryField(QStringLiteral("delivery_city"), QStringLiteral("Yerevan"));
        state.setRequestedDate(QDate(2026, 3, 1));
        // Switching off after typing is the point of this order of calls: the switch changes
        // requires_delivery alone and clears none of the fields set before it.
        state.setRequiresDelivery(false);
        const QJsonObject body = state.body();
        QCOMPARE(body.value(QStringLiteral("requires_delivery")), QJsonValue(false));
        QCOMPARE(body.value(QStringLiteral("delivery_address_line1")), QJsonValue(QStringLiteral("12 Abovyan St")));
        QCOMPARE(body.value(QStringLiteral("delivery_city")), QJsonValue(QStringLiteral("Yerevan")));
        // An address field never filled in goes as null, unlike the two typed ones.
        QCOMPARE(body.value(QStringLiteral("delivery_address_line2")), QJsonValue(QJsonValue::Null));
        QCOMPARE(body.value(QStringLiteral("requested_delivery_date")), QJsonValue(QStringLiteral("2026-03-01")));
        // The delivery type is sent even with the switch off. Nothing has set it here, so this is
        // the default.
        QCOMPARE(body.value(QStringLiteral("delivery_type")), QJsonValue(QStringLiteral("physical_delivery")));
    }

    // The order has a type, an assignee and a linked request that the form's lists lack. Each gets
    // an entry of its own at the end of its list, so opening and saving does not silently replace
    // it.
    void editedOrderKeepsWhatTheFormDoesNotOffer()
    {
        OrderFormState state(orderWith({{QStringLiteral("order_type"), QStringLiteral("wholesale")},
                                        {QStringLiteral("assigned_to"), 99},
                                        {QStringLiteral("source_request_id"), QStringLiteral("7001")},
                                        {QStringLiteral("customer_notes"), QStringLiteral("Leave at the reception.")},
                                        {QStringLiteral("payment_due_date"), QStringLiteral("2025-03-20T20:00:00.000Z")}}));
        QCOMPARE(state.title(), i18n::tr(QStringLiteral("common.edit")) + QStringLiteral(" · ORD-2025-00101"));
        // An unknown type is named as sent, never by its table key.
        QCOMPARE(state.orderTypeChoices().last(), (FormChoice{QStringLiteral("wholesale"), QStringLiteral("wholesale")}));
        QCOMPARE(state.assigneeChoices().last(), (FormChoice{QStringLiteral("99"), QStringLiteral("#99")}));
        QCOMPARE(state.requestChoices().last(), (FormChoice{QStringLiteral("7001"), QStringLiteral("#7001")}));
        // The expected day is the one written in the timestamp. The same instant read in a zone
        // four hours ahead of UTC would already be 21 March.
        QCOMPARE(state.dueDate(), QStringLiteral("2025-03-20"));
        const QJsonObject body = state.body();
        QCOMPARE(body.value(QStringLiteral("order_type")), QJsonValue(QStringLiteral("wholesale")));
        QCOMPARE(body.value(QStringLiteral("assigned_to")), QJsonValue(99));
        // The id came as the text "7001" but is sent back as a number.
        QCOMPARE(body.value(QStringLiteral("source_request_id")), QJsonValue(7001));
        QCOMPARE(body.value(QStringLiteral("customer_notes")), QJsonValue(QStringLiteral("Leave at the reception.")));
        QCOMPARE(body.value(QStringLiteral("contact_id")), QJsonValue(1000));
        // The additional entry does not pin the type: a choice made by the user replaces it in the
        // body.
        state.chooseOrderType(QStringLiteral("service"));
        QCOMPARE(bodyValue(state, "order_type"), QJsonValue(QStringLiteral("service")));
        // The reader's own default is a type the tables name.
        const OrderFormState standard(orderWith({{QStringLiteral("order_type"), QStringLiteral("standard")}}));
        QCOMPARE(standard.orderTypeChoices().last(), (FormChoice{QStringLiteral("standard"), QStringLiteral("Standard")}));
    }

    void status_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QJsonArray>("configured");
        QTest::addColumn<QJsonValue>("sent");
        // Configured statuses are sent by id, written as text, while built-in ones are sent by
        // key. That is why the rows expect "32" in one case and "pending" in another.
        const QJsonArray withCompleted{test::configuredStatus(31, QStringLiteral("New")),
                                       test::configuredStatus(32, QStringLiteral("COMPLETED"))};
        const QJsonArray withoutCompleted{test::configuredStatus(31, QStringLiteral("New")),
                                          test::configuredStatus(33, QStringLiteral("Done"))};
        QTest::newRow("new, none configured: the built-in key") << false << QJsonArray() << QJsonValue(QStringLiteral("pending"));
        QTest::newRow("new: \"Completed\" in any case is preselected") << false << withCompleted << QJsonValue(QStringLiteral("32"));
        // When there is a configured list, the built-in "pending" is not a fallback: without a
        // "Completed" nothing is preselected and null is sent.
        QTest::newRow("new, no \"Completed\": null") << false << withoutCompleted << QJsonValue(QJsonValue::Null);
        // The order's id 31 wins although the list also holds a "Completed" with id 32: the
        // preselection is for new orders only.
        QTest::newRow("edited: its own status id stays") << true << withCompleted << QJsonValue(QStringLiteral("31"));
        QTest::newRow("edited, none configured: its key") << true << QJsonArray() << QJsonValue(QStringLiteral("processing"));
    }

    void status()
    {
        QFETCH(bool, edit);
        QFETCH(QJsonArray, configured);
        QFETCH(QJsonValue, sent);
        test::setStatuses(m_server, QStringLiteral("order"), configured);
        std::optional<OrderRecord> order;
        // The order carries both a key and an id, so the configured list alone decides which is
        // sent: "31" with a list, "processing" without one.
        if (edit)
            order = orderWith({{QStringLiteral("status"), QStringLiteral("processing")}, {QStringLiteral("status_id"), 31}});
        OrderFormState state(order);
        // The load has to finish before the checks, since only then does the state know whether
        // statuses are configured.
        test::runTask(state.loadStatuses());
        QCOMPARE(state.status().isConfigured(), !configured.isEmpty());
        QCOMPARE(bodyValue(state, "status"), sent);
        if (!configured.isEmpty()) {
            // For the new orders this moves the choice away from 32 or from nothing. For the
            // edited order, 31 is already selected and must stay so.
            state.chooseStatus(QStringLiteral("31"));
            QCOMPARE(bodyValue(state, "status"), QJsonValue(QStringLiteral("31")));
        }
    }

    void lateLoadsKeepTheChoicesMade()
    {
        test::setStatuses(m_server, QStringLiteral("order"), QJsonArray{test::configuredStatus(32, QStringLiteral("Completed"))});
        // Holding both answers back for 300 ms ensures that the choices below are made first.
        // Without the delay an answer could arrive early, and the test would prove nothing about
        // late loads.
        m_server.control(QStringLiteral("delay-next"), {{QStringLiteral("ms"), 300}, {QStringLiteral("path"), QStringLiteral("/statuses")}});
        m_server.control(QStringLiteral("delay-next"), {{QStringLiteral("ms"), 300}, {QStringLiteral("path"), QStringLiteral("/customer-interactions/requests")}});
        OrderFormState state(orderWith({{QStringLiteral("status"), QStringLiteral("pending")}, {QStringLiteral("status_id"), 31},
                                        {QStringLiteral("source_request_id"), 7001}}));
        // Both tasks are started here and run to their end only after the choices, so the two
        // loads overlap.
        auto statuses = state.loadStatuses();
        auto requests = state.loadRequests();
        // Chosen while both loads are on their way.
        state.chooseOrderType(QStringLiteral("mixed"));
        state.chooseAssignee(QStringLiteral("2"));
        state.chooseRequest(QStringLiteral("7042"));
        test::runTask(std::move(statuses));
        test::runTask(std::move(requests));
        QVERIFY(state.status().isConfigured());
        QVERIFY(!state.requests().isEmpty());
        QCOMPARE(state.orderType(), QStringLiteral("mixed"));
        QCOMPARE(state.assignee(), std::optional<qint64>(2));
        QCOMPARE(state.linkedRequestId(), std::optional<qint64>(7042));
        // The order's own status id is not replaced by the company's "Completed".
        QCOMPARE(state.status().selected(), QStringLiteral("31"));
        // The list holds only 32, so the order's 31 is appended under its number, "#31".
        QCOMPARE(state.status().choices().last(), (FormChoice{QStringLiteral("31"), QStringLiteral("#31")}));
        // The requests arrived as the server ordered them, after "No request", none converted.
        const QList<FormChoice> choices = state.requestChoices();
        QCOMPARE(choices.first().value, QString());
        // One more than the loaded requests, for the "No request" entry. So the chosen 7042 is
        // among the loaded ones and needs no entry of its own, and the replaced 7001 is not kept
        // as an additional entry.
        QCOMPARE(choices.size(), state.requests().size() + 1);
        for (const QJsonObject& request : state.requests())
            QCOMPARE(request.value(QStringLiteral("is_converted")).toInt(), 0);
        const QList<QJsonObject> asked = test::apiRequestsTo(m_server, QStringLiteral("/customer-interactions/requests"));
        QCOMPARE(asked.size(), 1);
        // The server is asked for unconverted requests only, so the form does not have to ask
        // again or for a second page. Query values are recorded as text, hence "1000" and "0".
        QCOMPARE(asked.first().value(QStringLiteral("query")).toObject(),
                 (QJsonObject{{QStringLiteral("limit"), QStringLiteral("1000")}, {QStringLiteral("is_converted"), QStringLiteral("0")}}));
    }

    // A failed load must not cost the order its link: the list stays empty, but 7001 remains as
    // "#7001" and is still sent.
    void requestsFailing()
    {
        m_server.control(QStringLiteral("fail-next"), {{QStringLiteral("status"), 500}, {QStringLiteral("path"), QStringLiteral("/customer-interactions/requests")}});
        // Linked to a request that is converted already: not among the open ones.
        OrderFormState state(orderWith({{QStringLiteral("source_request_id"), 7001}}));
        test::runTask(state.loadRequests());
        QVERIFY(state.requests().isEmpty());
        QCOMPARE(state.requestChoices(), (QList<FormChoice>{{QString(), i18n::tr(QStringLiteral("rec.noRequest"))},
                                                             {QStringLiteral("7001"), QStringLiteral("#7001")}}));
        QCOMPARE(bodyValue(state, "source_request_id"), QJsonValue(7001));
    }

    // Each row lacks exactly one thing, so the message shows which check stopped the save.
    void saveChecksComeFirst_data()
    {
        QTest::addColumn<bool>("customer");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<QString>("message");
        QTest::newRow("no customer") << false << true << i18n::tr(QStringLiteral("rec.pickCustomer"));
        QTest::newRow("no lines") << true << false << i18n::tr(QStringLiteral("rec.noItems"));
    }

    void saveChecksComeFirst()
    {
        QFETCH(bool, customer);
        QFETCH(bool, lines);
        QFETCH(QString, message);
        OrderFormState state;
        if (customer)
            state.setCustomer(someCustomer());
        if (lines)
            *state.items() = {line(1, 2400)};
        // The spies are created before the save, as they record only signals emitted while they
        // exist.
        QSignalSpy messages(&state, &RecordFormState::message);
        QSignalSpy saved(&state, &RecordFormState::saved);
        test::runTask(state.save());
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().at(0).toString(), message);
        QCOMPARE(saved.count(), 0);
        // Saving is off again after a failed check, so the form can be corrected and saved once
        // more.
        QVERIFY(!state.saving());
        QVERIFY(test::apiRequestsTo(m_server, kOrders).isEmpty());
    }

    void saveNewAndEdited()
    {
        OrderFormState fresh;
        fresh.setCustomer(someCustomer());
        *fresh.items() = {line(2, 1500, 100, 20)};
        QSignalSpy saved(&fresh, &RecordFormState::saved);
        test::runTask(fresh.save());
        QCOMPARE(saved.count(), 1);
        QVERIFY(fresh.saving());  // stays on: the form closes
        const QList<QJsonObject> posted = test::bodiesSent(m_server, QStringLiteral("POST"), kOrders);
        QCOMPARE(posted.size(), 1);
        // body() read after the save equals what was sent, so the save neither adds to the body
        // nor changes the state behind it.
        QCOMPARE(posted.first(), fresh.body());
        const QJsonArray items = posted.first().value(QStringLiteral("items")).toArray();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.at(0).toObject().value(QStringLiteral("unit_price")).toDouble(), 1500.0);

        OrderFormState edited(test::storedOrder(5001));
        // A new order starts in AMD, so USD here can only have come from the stored order.
        QCOMPARE(edited.currency(), QStringLiteral("USD"));
        QVERIFY(edited.requiresDelivery());
        QCOMPARE(edited.deliveryField(QStringLiteral("delivery_city")), QStringLiteral("Los Angeles"));
        test::runTask(edited.save());
        // A state made from an order saves with PUT to that order's own path, where the new one
        // used POST.
        const QList<QJsonObject> put = test::bodiesSent(m_server, QStringLiteral("PUT"), kOrders + QStringLiteral("/5001"));
        QCOMPARE(put.size(), 1);
        QCOMPARE(put.first().value(QStringLiteral("currency")), QJsonValue(QStringLiteral("USD")));
        QCOMPARE(put.first().value(QStringLiteral("requested_delivery_date")), QJsonValue(QStringLiteral("2024-08-05")));
    }

    void refusalKeepsEverything()
    {
        // This second reset replaces the sign-in made by init() with a user whom the server does
        // not allow to save an order.
        QVERIFY(test::resetAndSignIn(m_server, QStringLiteral("manager@orvo.example"), QStringLiteral("manager1234")));
        OrderFormState state;
        state.setCustomer(someCustomer());
        *state.items() = {line(3, 1800)};
        state.setDiscountText(QStringLiteral("100"));
        state.setNotes(QStringLiteral("Gift wrapping"));
        state.setPaymentMode(QStringLiteral("partial"));
        state.setAmountPaidText(QStringLiteral("2000"));
        // The whole body is kept for comparison, so a single value lost or altered by the refusal
        // is noticed.
        const QJsonObject before = state.body();
        QSignalSpy messages(&state, &RecordFormState::message);
        QSignalSpy changes(&state, &RecordFormState::changed);
        test::runTask(state.save());
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().at(0).toString(), QStringLiteral("You do not have permission to do this"));
        QVERIFY(!state.saving());
        // At least two, not exactly two, because only the switch of saving on and off is required
        // here.
        QVERIFY(changes.count() >= 2);  // saving on, then off again
        QCOMPARE(state.body(), before);
    }

    void closedWhileSavingIgnoresTheOutcome()
    {
        m_server.control(QStringLiteral("delay-next"), {{QStringLiteral("ms"), 200}, {QStringLiteral("path"), kOrders}});
        // The state is on the heap so that it can be deleted in the middle of the save, as when
        // the form is closed.
        auto* state = new OrderFormState;
        state->setCustomer(someCustomer());
        *state->items() = {line(1, 2400)};
        QSignalSpy saved(state, &RecordFormState::saved);
        auto saving = state->save();
        // save() has started the request and its answer is held back for 200 ms, so the deletion
        // falls between the two.
        delete state;
        // The task still runs on after the deletion and must end without using the state. The spy
        // keeps its own record, so it can be read afterwards.
        test::runTask(std::move(saving));
        QCOMPARE(saved.count(), 0);
        // The request itself was not cancelled.
        QCOMPARE(test::bodiesSent(m_server, QStringLiteral("POST"), kOrders).size(), 1);
    }
};

// Supplies main() and runs the private slots, using a function's _data slot to supply its rows.
// The .moc include below is needed because the class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(OrderFormStateTest)
#include "test_order_form_state.moc"
