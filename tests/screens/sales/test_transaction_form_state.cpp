// The payment transaction form's state against the stand-in: the save's checks and bodies, the
// values an edited transaction keeps, the customer's orders and last payment (only the latest
// customer's), and the refund's amount rule.

#include "sales_fixture.h"

#include "i18n/i18n.h"
#include "screens/sales/transaction_form_state.h"
#include "utils/record_format.h"

#include <QSignalSpy>

#include <cstdlib>
#include <ctime>

using namespace orvo;

namespace {

// Three uses share this path: matching the calls the server received, addressing an edit with the
// id added, and posting a payment directly in lastPaymentBox().
const QString kTransactions = QStringLiteral("/customer-interactions/transactions");
// The seeded payment in a method and a currency the form does not offer (1500 GEL, by crypto,
// on 2025-03-14).
constexpr qint64 kPlantedPayment = 801;
// A contact with no transactions; the customer of the order kept in dollars.
constexpr qint64 kQuietContact = 1000;
// The tests read this order's contact_id from the stored record instead of fixing it here, so the
// seed may give the order to another customer.
constexpr qint64 kUsdOrder = 5001;

// Unlike the request form, this one takes the raw JSON object, so no parser stands between these
// fields and the form. Keys in the argument replace those of the base.
QJsonObject transactionWith(const QJsonObject& fields)
{
    QJsonObject raw{{QStringLiteral("id"), 900}, {QStringLiteral("transaction_number"), QStringLiteral("PAY-2025-00100")},
                    {QStringLiteral("contact_id"), kQuietContact}, {QStringLiteral("customer_first_name"), QStringLiteral("Ani")}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        raw.insert(it.key(), it.value());
    return raw;
}

// A row whose contact_id is missing or not a whole number yields 0. Such a row would then show up
// as a foreign owner and not go unnoticed.
QList<qint64> contactsOf(const QList<QJsonObject>& rows)
{
    QList<qint64> ids;
    for (const QJsonObject& row : rows)
        ids.append(row.value(QStringLiteral("contact_id")).toInteger());
    return ids;
}

// Sets the process's time zone for the test function it is made in, and back.
class ZoneScope {
public:
    // The old value is read in the initialiser list, before the body overwrites it. An unset
    // variable and an empty one both read as empty bytes, so a separate flag records which it was.
    explicit ZoneScope(const QByteArray& zone) : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        // The C library keeps its own copy of the zone, and tzset() makes it read the variable
        // again.
        qputenv("TZ", zone);
        tzset();
    }
    // A failed QCOMPARE returns from the test function early. Restoring in the destructor covers
    // that path too, so one failed row does not leave its zone to the next.
    ~ZoneScope()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    // Meaningful when m_had is true; otherwise the variable is removed and this value is not used.
    QByteArray m_old;
    bool m_had;
};

}  // namespace

// The server is shared and the state is built anew in each function. Several checks count the
// calls received or take the first one, which holds because init() runs before every data row.
class TransactionFormStateTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // The reset also has to clear the list of received calls: newTransactionIsCompleted() reads
    // the first POST in each of its three rows, and an older one would carry the wrong type.
    void init() { QVERIFY(test::resetAndSignIn(m_server)); }

    // The message column holds translation keys, looked up when the row is checked. The first row
    // has a good amount, so just the customer is at fault; the others have a customer and an
    // unusable amount.
    void saveChecks_data()
    {
        QTest::addColumn<bool>("withCustomer");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("no customer") << false << "100" << "rec.pickCustomer";
        QTest::newRow("amount 0") << true << "0" << "rec.amountRequired";
        // A lone point can be left in the field while typing and holds no number. It must be
        // refused like an empty amount.
        QTest::newRow("a lone point") << true << "." << "rec.amountRequired";
        QTest::newRow("no amount") << true << "" << "rec.amountRequired";
    }

    void saveChecks()
    {
        QFETCH(bool, withCustomer);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        TransactionFormState state;
        if (withCustomer)
            state.setCustomer({kQuietContact, QStringLiteral("Ani Hakobyan")});
        state.setAmountText(amount);
        QSignalSpy messages(&state, &RecordFormState::message);
        test::runTask(state.save());
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().first().toString(), i18n::tr(message));
        // A refused save must not leave the form marked as saving, even though it returns before
        // any call is made.
        QVERIFY(!state.saving());
        QVERIFY(test::bodiesSent(m_server, QStringLiteral("POST"), kTransactions).isEmpty());
    }

    // The types run through the same steps because the status does not depend on them: a debit or
    // a refund entered here is recorded as completed, just like a payment.
    void newTransactionIsCompleted_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("payment") << "payment";
        QTest::newRow("debit") << "debit";
        QTest::newRow("refund") << "refund";
    }

    void newTransactionIsCompleted()
    {
        QFETCH(QString, type);
        // No stored record makes this a new transaction. The last argument stands in for today,
        // which keeps the expected date fixed.
        TransactionFormState state(std::nullopt, nullptr, QDate(2025, 3, 10));
        QCOMPARE(state.title(), i18n::tr(QStringLiteral("rec.recordPayment")));
        QCOMPARE(state.date(), QStringLiteral("2025-03-10"));
        state.setCustomer({kQuietContact, QStringLiteral("Ani Hakobyan")});
        state.chooseType(type);
        state.setAmountText(QStringLiteral("12.5"));
        // Optional texts are trimmed. A reference of three spaces becomes null, while the notes
        // below lose their outer spaces and keep the rest.
        state.setReference(QStringLiteral("   "));
        state.setNotes(QStringLiteral("  paid at the desk "));
        QSignalSpy saved(&state, &RecordFormState::saved);
        test::runTask(state.save());
        QCOMPARE(saved.count(), 1);
        // value(0) gives an empty object when nothing was posted, so the comparisons below fail in
        // the ordinary way instead of reading past the end of the list.
        const QJsonObject body = test::bodiesSent(m_server, QStringLiteral("POST"), kTransactions).value(0);
        QCOMPARE(body.value(QStringLiteral("status")).toString(), QStringLiteral("completed"));
        QCOMPARE(body.value(QStringLiteral("transaction_type")).toString(), type);
        QCOMPARE(body.value(QStringLiteral("amount")).toDouble(), 12.5);
        QCOMPARE(body.value(QStringLiteral("contact_id")).toInteger(), kQuietContact);
        // isNull() is false for a missing key, so the body must name order_id and set it to null.
        QVERIFY(body.value(QStringLiteral("order_id")).isNull());
        QVERIFY(body.value(QStringLiteral("payment_reference")).isNull());
        QCOMPARE(body.value(QStringLiteral("notes")).toString(), QStringLiteral("paid at the desk"));
        QCOMPARE(body.value(QStringLiteral("transaction_date")).toString(), QStringLiteral("2025-03-10"));
        // Method and currency were not chosen above; cash and AMD are the form's defaults.
        QCOMPARE(body.value(QStringLiteral("payment_method")).toString(), QStringLiteral("cash"));
        QCOMPARE(body.value(QStringLiteral("currency")).toString(), QStringLiteral("AMD"));
    }

    // Saves an edited transaction without touching a field. What goes out must equal what was
    // stored, including values the form could not have produced itself.
    void editedTransactionKeepsItsValues()
    {
        const QJsonObject stored = test::storedRecord(QStringLiteral("transactions"), kPlantedPayment);
        TransactionFormState state(stored);
        QVERIFY(state.isEdit());
        QCOMPARE(state.title(), i18n::tr(QStringLiteral("common.edit")) + QStringLiteral(" · PAY-2025-00001"));
        QCOMPARE(state.amountText(), QStringLiteral("1500"));
        QCOMPARE(state.date(), QStringLiteral("2025-03-14"));
        // A method and a currency the form does not offer are the last entries, and chosen.
        QCOMPARE(state.methodChoices().last().value, QStringLiteral("crypto"));
        // Exactly one entry more than the fixed list, the stored "crypto". The type list further
        // down keeps its size because the stored type is already in it.
        QCOMPARE(state.methodChoices().size(), TransactionFormState::paymentMethods().size() + 1);
        QCOMPARE(state.currencyChoices().last(), (FormChoice{QStringLiteral("GEL"), QStringLiteral("GEL")}));
        QCOMPARE(state.typeChoices().size(), TransactionFormState::transactionTypes().size());
        test::runTask(state.save());
        const QList<QJsonObject> bodies =
            test::bodiesSent(m_server, QStringLiteral("PUT"), kTransactions + QStringLiteral("/%1").arg(kPlantedPayment));
        QCOMPARE(bodies.size(), 1);
        const QJsonObject body = bodies.first();
        // A new transaction sends "completed", an edit sends no status at all, so saving an edit
        // does not ask the server to change the one it has.
        QVERIFY(!body.contains(QStringLiteral("status")));
        QCOMPARE(body.value(QStringLiteral("payment_method")).toString(), QStringLiteral("crypto"));
        QCOMPARE(body.value(QStringLiteral("currency")).toString(), QStringLiteral("GEL"));
        QCOMPARE(body.value(QStringLiteral("amount")).toDouble(), 1500.0);
        QCOMPARE(body.value(QStringLiteral("transaction_date")).toString(), QStringLiteral("2025-03-14"));
        // Compared as JSON values and not as numbers, so a change of type between the stored id
        // and the sent one would be caught too.
        QCOMPARE(body.value(QStringLiteral("order_id")), stored.value(QStringLiteral("order_id")));
    }

    // Types follow the same rule as methods and currencies: an unknown stored one is added at the
    // end and sent back as it was.
    void storedTypeOutsideTheList()
    {
        TransactionFormState state(transactionWith({{QStringLiteral("transaction_type"), QStringLiteral("chargeback")}}));
        QCOMPARE(state.typeChoices().last().value, QStringLiteral("chargeback"));
        QCOMPARE(state.body().value(QStringLiteral("transaction_type")).toString(), QStringLiteral("chargeback"));
    }

    // Amounts above zero are shown without needless decimals. Zero, a negative amount and a
    // missing one all leave the field empty, and saveChecks() shows that an empty amount stops the
    // save.
    void storedAmount_data()
    {
        QTest::addColumn<QJsonValue>("amount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole number") << QJsonValue(1500.0) << "1500";
        QTest::newRow("money text") << QJsonValue(QStringLiteral("1500.00")) << "1500";
        QTest::newRow("fraction") << QJsonValue(12.5) << "12.5";
        QTest::newRow("zero") << QJsonValue(0) << "";
        QTest::newRow("below zero") << QJsonValue(-40) << "";
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "";
    }

    void storedAmount()
    {
        QFETCH(QJsonValue, amount);
        QFETCH(QString, shown);
        QJsonObject fields;
        // An undefined value marks the row without an amount, so the key is left out of the
        // record.
        if (!amount.isUndefined())
            fields.insert(QStringLiteral("amount"), amount);
        TransactionFormState state(transactionWith(fields));
        QCOMPARE(state.amountText(), shown);
    }

    // Every stored form is tried in four zones, which makes 20 rows. The day shown must not depend
    // on the zone of the machine, so the expected date is the same in each of them.
    void storedDate_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        const QList<QByteArray> zones{"UTC", "Asia/Yerevan", "America/Los_Angeles", "Pacific/Kiritimati"};
        for (const QByteArray& zone : zones) {
            // This moment is already 02:00 on 15 March in Yerevan and noon on the 15th in
            // Kiritimati. The form must show the UTC day, the 14th.
            QTest::addRow("late UTC evening, %s", zone.constData()) << zone << "2025-03-14T22:00:00.000Z" << "2025-03-14";
            // 01:00 at +04:00 is 21:00 UTC on the day before, so the 14th is right although the
            // text itself says the 15th.
            QTest::addRow("offset, %s", zone.constData()) << zone << "2025-03-15T01:00:00+04:00" << "2025-03-14";
            QTest::addRow("date only, %s", zone.constData()) << zone << "2025-03-14" << "2025-03-14";
            // Without a zone the date is taken as written. Read as Los Angeles time and turned
            // into UTC, 23:30 would be 06:30 on the 15th.
            QTest::addRow("no zone, %s", zone.constData()) << zone << "2025-03-14T23:30:00" << "2025-03-14";
            // Text that is no date falls back on the day given to the constructor, 2025-03-20 in
            // storedDate().
            QTest::addRow("unreadable, %s", zone.constData()) << zone << "soon" << "2025-03-20";
        }
    }

    void storedDate()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // The zone has to be set before the state is built, because the constructor is given the
        // stored date. Being declared first, the scope is also destroyed last.
        const ZoneScope scope(zone);
        TransactionFormState state(transactionWith({{QStringLiteral("transaction_date"), stored}}), nullptr, QDate(2025, 3, 20));
        QCOMPARE(state.date(), shown);
        QCOMPARE(state.body().value(QStringLiteral("transaction_date")).toString(), shown);
    }

    // Picking a customer is enough to start loading the orders; the test does not call
    // loadOrders() itself. Each order is labelled with its own currency, not with the one chosen
    // for the payment.
    void ordersInTheirCurrency()
    {
        const QJsonObject usdOrder = test::storedRecord(QStringLiteral("orders"), kUsdOrder);
        const qint64 customer = usdOrder.value(QStringLiteral("contact_id")).toInteger();
        TransactionFormState state;
        state.setCustomer({customer, QStringLiteral("Customer")});
        QTRY_VERIFY(!state.orders().isEmpty());
        const QList<QJsonObject> asked = test::apiRequestsTo(m_server, QStringLiteral("/customer-interactions/orders"));
        // One customer change must cause one call, not a second one for the same list.
        QCOMPARE(asked.size(), 1);
        const QJsonObject query = asked.first().value(QStringLiteral("query")).toObject();
        QCOMPARE(query.value(QStringLiteral("contact_id")).toString(), QString::number(customer));
        QCOMPARE(query.value(QStringLiteral("limit")).toString(), QStringLiteral("50"));
        const QList<FormChoice> choices = state.orderChoices();
        // The empty value stands for no order and comes first, so a payment can be left without
        // one.
        QCOMPARE(choices.first(), (FormChoice{QString(), i18n::tr(QStringLiteral("common.no"))}));
        const FormChoice expected{QString::number(kUsdOrder), usdOrder.value(QStringLiteral("order_number")).toString() +
                                                                  QStringLiteral(" · ") +
                                                                  money(usdOrder.value(QStringLiteral("total_amount")), QStringLiteral("USD"))};
        QVERIFY2(choices.contains(expected), qPrintable(expected.label));
        // Choices carry ids as text, while the body sends the order id as a number.
        state.chooseOrder(QString::number(kUsdOrder));
        QCOMPARE(state.body().value(QStringLiteral("order_id")).toInteger(), kUsdOrder);
    }

    // The payment is posted directly, dated 2099 so that it sorts ahead of any seeded one. The
    // form must then find it by asking for a single payment, newest first.
    void lastPaymentBox()
    {
        const QJsonObject payment{{QStringLiteral("contact_id"), kQuietContact}, {QStringLiteral("transaction_type"), QStringLiteral("payment")},
                                  {QStringLiteral("payment_method"), QStringLiteral("idram")}, {QStringLiteral("amount"), 1234.5},
                                  {QStringLiteral("currency"), QStringLiteral("USD")}, {QStringLiteral("transaction_date"), QStringLiteral("2099-01-05")}};
        test::runTask(ApiClient::instance().post(kTransactions, QJsonValue(payment)));
        TransactionFormState state;
        state.setCustomer({kQuietContact, QStringLiteral("Ani Hakobyan")});
        QTRY_VERIFY(state.lastPayment().has_value());
        // The posted payment went to this same path, so the last call received is taken, which is
        // the form's own query.
        const QJsonObject query =
            test::apiRequestsTo(m_server, kTransactions).last().value(QStringLiteral("query")).toObject();
        // The whole query is compared, so an extra or missing parameter fails. Without the type
        // filter a later refund or debit could be taken for the last payment.
        QCOMPARE(query, (QJsonObject{{QStringLiteral("contact_id"), QString::number(kQuietContact)}, {QStringLiteral("limit"), QStringLiteral("1")},
                                     {QStringLiteral("sort"), QStringLiteral("transaction_date")}, {QStringLiteral("order"), QStringLiteral("desc")},
                                     {QStringLiteral("transaction_type"), QStringLiteral("payment")}}));
        // The amount 1234.5 is shown with grouping and two decimals, "1,234.50", followed by the
        // payment's own currency.
        QCOMPARE(state.lastPaymentText(), i18n::tr(QStringLiteral("rec.lastPayment")) + QStringLiteral(": ") +
                                              i18n::fmtShortDate(QDateTime(QDate(2099, 1, 5), QTime(0, 0))) + QStringLiteral(" · 1,234.50 USD (") +
                                              i18n::tr(QStringLiteral("recf.pm.idram")) + QStringLiteral(")"));
    }

    // Guards against answers that arrive after the customer has changed. If a late answer were
    // stored, the form would offer one customer's orders for another customer's payment.
    void customerChangeDropsTheEarlierCustomers()
    {
        const QJsonObject stored = test::storedRecord(QStringLiteral("transactions"), kPlantedPayment);
        const qint64 first = stored.value(QStringLiteral("contact_id")).toInteger();
        const qint64 second = test::storedRecord(QStringLiteral("orders"), kUsdOrder).value(QStringLiteral("contact_id")).toInteger();
        // The test means nothing if both records belong to one customer, so the seed is checked
        // first.
        QVERIFY(first != second);
        TransactionFormState state(stored);
        test::runTask(state.loadOrders());
        test::runTask(state.loadLastPayment());
        QVERIFY(!state.orders().isEmpty());
        QVERIFY(state.lastPayment().has_value());
        QVERIFY(state.orderId().has_value());

        // The first customer's answers are slow this time; the second customer is picked before
        // they arrive.
        for (const char* path : {"/customer-interactions/orders", "/customer-interactions/transactions"})
            test::controlOk(m_server, QStringLiteral("delay-next"), {{QStringLiteral("ms"), 500}, {QStringLiteral("path"), QLatin1String(path)}});
        // A QCoro task starts running when it is called, so these two calls use up the planned
        // delays before the second customer's calls go out. The tasks are kept so that their end
        // can be awaited later.
        QCoro::Task<> lateOrders = state.loadOrders();
        QCoro::Task<> latePayment = state.loadLastPayment();
        state.setCustomer({second, QStringLiteral("Second")});
        // At once: nothing of the first customer is on offer.
        QVERIFY(state.orders().isEmpty());
        // The chosen order belonged to the first customer, so it goes too; otherwise a save would
        // tie the second customer's payment to it.
        QVERIFY(!state.orderId().has_value());
        QVERIFY(!state.lastPayment().has_value());
        // Waits until the slow answers have been handled. Just after that point a wrongly stored
        // row of the first customer would be visible.
        test::runTask(std::move(lateOrders));
        test::runTask(std::move(latePayment));
        QVERIFY(!contactsOf(state.orders()).contains(first));
        QTRY_VERIFY(!state.orders().isEmpty());
        const QList<qint64> owners = contactsOf(state.orders());
        // Compared as sets, since the customer may have several orders; the only owner allowed is
        // the second customer.
        QCOMPARE(QSet<qint64>(owners.begin(), owners.end()), QSet<qint64>{second});
        // The second customer need not have a payment, so its owner is checked when there is one.
        if (state.lastPayment())
            QCOMPARE(state.lastPayment()->value(QStringLiteral("contact_id")).toInteger(), second);
    }

    // When the new customer's loads fail, the form must stay empty and not fall back on the
    // earlier customer's orders.
    void failedLoadsAfterACustomerChange()
    {
        const QJsonObject stored = test::storedRecord(QStringLiteral("transactions"), kPlantedPayment);
        TransactionFormState state(stored);
        test::runTask(state.loadOrders());
        QVERIFY(!state.orders().isEmpty());
        // The failures are planted after the first load, so that load succeeds and there are
        // orders that could wrongly remain.
        for (const char* path : {"/customer-interactions/orders", "/customer-interactions/transactions"})
            test::plantAnswer(m_server, QLatin1String(path), {{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Down")}}, 503);
        QSignalSpy messages(&state, &RecordFormState::message);
        state.setCustomer({kQuietContact, QStringLiteral("Ani Hakobyan")});
        // One call here, because the last payment had not been asked for before the change. The
        // orders below count two: the explicit load and the one the change started.
        QTRY_COMPARE(test::apiRequestsTo(m_server, kTransactions).size(), 1);
        QTRY_COMPARE(test::apiRequestsTo(m_server, QStringLiteral("/customer-interactions/orders")).size(), 2);
        QVERIFY(state.orders().isEmpty());
        QVERIFY(!state.lastPayment().has_value());
        // These loads run in the background, so their failure is not reported to the user as a
        // message.
        QCOMPARE(messages.count(), 0);
    }

    // A refund must be above zero and no more than the payment. The whole amount is allowed, 1500
    // of 1500, and 1500.01 is not.
    void refundAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("payment");
        QTest::addColumn<bool>("valid");
        QTest::newRow("the whole payment") << "1500" << 1500.0 << true;
        QTest::newRow("part of it") << "99.99" << 1500.0 << true;
        QTest::newRow("a cent more") << "1500.01" << 1500.0 << false;
        QTest::newRow("zero") << "0" << 1500.0 << false;
        QTest::newRow("empty") << "" << 1500.0 << false;
        QTest::newRow("a lone point") << "." << 1500.0 << false;
        // With a payment of 0 the upper limit is 0 as well, so no positive amount can pass.
        QTest::newRow("a payment without amount") << "1" << 0.0 << false;
        QTest::newRow("fractional payment, all of it") << "7800.5" << 7800.5 << true;
    }

    void refundAmount()
    {
        QFETCH(QString, typed);
        QFETCH(double, payment);
        QFETCH(bool, valid);
        const RefundRequest request{typed, QStringLiteral("  Damaged "), QString()};
        const std::optional<double> amount = request.validAmount(payment);
        QCOMPARE(amount.has_value(), valid);
        // The body takes the amount already checked, so it is compared just for the rows that
        // yield one. The reason is trimmed, and empty notes stay an empty string instead of
        // becoming null.
        if (amount) {
            QCOMPARE(request.body(*amount), (QJsonObject{{QStringLiteral("amount"), *amount}, {QStringLiteral("reason"), QStringLiteral("Damaged")},
                                                         {QStringLiteral("notes"), QString()}}));
        }
    }
};

// As this source file declares the class itself, the .moc include has to follow, under this file's
// own name.
QTEST_MAIN(TransactionFormStateTest)
#include "test_transaction_form_state.moc"
