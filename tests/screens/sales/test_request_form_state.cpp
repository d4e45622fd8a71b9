// The request form's state against the stand-in: defaults, stored values in and out of the
// form's choices, the estimated value, the save's checks and the body it sends.

#include "sales_fixture.h"

#include "i18n/i18n.h"
#include "screens/sales/request_form_state.h"

#include <QSignalSpy>

using namespace orvo;

namespace {

// Used both to look up what the server received and, with a record id added, as the path of an
// edit. It has to match the path the form really calls, or the check that nothing was sent would
// pass for the wrong reason.
const QString kRequests = QStringLiteral("/customer-interactions/requests");

// Builds a stored request from a small valid base plus the fields a row cares about. It goes
// through the record's own parser, so the form receives what parsed JSON gives it, defaults for
// absent keys included.
RequestRecord requestWith(const QJsonObject& fields)
{
    QJsonObject raw{{QStringLiteral("id"), 7100}, {QStringLiteral("request_number"), QStringLiteral("REQ-2025-00101")},
                    {QStringLiteral("contact_id"), 1000}, {QStringLiteral("first_name"), QStringLiteral("Ani")},
                    {QStringLiteral("last_name"), QStringLiteral("Hakobyan")}};
    // Inserting an existing key replaces its value, so a test may override the base fields as well
    // as add new ones.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        raw.insert(it.key(), it.value());
    return RequestRecord::fromJson(raw);
}

}  // namespace

// One server serves the whole class, while each test function, and each data row of it, builds its
// own form state. Qt Test calls init() before every row, so what one row saves or configures
// should not reach the next.
class RequestFormStateTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    // Runs once before the other functions. If the server does not start, Qt Test skips the tests
    // and the output carries the server's own error text.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // The empty array means no request statuses are configured, which makes the form fall back on
    // its built-in ones. A test that needs configured statuses sets them itself afterwards.
    void init() { QVERIFY(test::resetWithStatuses(m_server, QStringLiteral("request"), QJsonArray())); }

    void newRequestDefaults()
    {
        RequestFormState state;
        // The status choices come from the server, so the load has to finish before the status is
        // compared.
        test::runTask(state.loadStatuses());
        QCOMPARE(state.title(), i18n::tr(QStringLiteral("act.newRequest")));
        QCOMPARE(state.requestType(), QStringLiteral("product_inquiry"));
        QCOMPARE(state.priority(), QStringLiteral("normal"));
        // "pending" is preselected because the built-in statuses are in use. With configured
        // statuses a new request starts with none chosen, as configuredStatusesKeepAStoredOne()
        // checks.
        QCOMPARE(state.status().selected(), QStringLiteral("pending"));
        QCOMPARE(state.sourceChannel(), QStringLiteral("email"));
        QCOMPARE(state.assignee(), std::nullopt);
        QVERIFY(state.itemList().isEmpty());
        QCOMPARE(state.typeChoices().first().label, i18n::tr(QStringLiteral("recf.rt.product_inquiry")));
        // Five is the size of the built-in list. An entry added to or removed from it has to be
        // matched here.
        QCOMPARE(state.status().choices().size(), 5);
    }

    // The type, priority, status and source columns are expected twice, in the form and in the
    // body it would send. The last column tells whether the source list grew: its usual last entry
    // is "other", and a stored source the form does not offer is put after it.
    void storedValues_data()
    {
        QTest::addColumn<QJsonObject>("stored");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("priority");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("lastSourceLabel");
        const QString otherLabel = i18n::tr(QStringLiteral("recf.sc.other"));
        QTest::newRow("absent: the defaults") << QJsonObject() << "product_inquiry" << "normal" << "pending" << "email" << otherLabel;
        QTest::newRow("all among the choices")
            << QJsonObject{{QStringLiteral("request_type"), QStringLiteral("quote_request")}, {QStringLiteral("priority"), QStringLiteral("urgent")},
                           {QStringLiteral("status"), QStringLiteral("approved")}, {QStringLiteral("source_channel"), QStringLiteral("phone")}}
            << "quote_request" << "urgent" << "approved" << "phone" << otherLabel;
        // Type and priority are mapped, not kept: "product" becomes "product_inquiry" and "medium"
        // becomes "normal". Saving such a request therefore changes these two stored values even
        // when the user touched neither.
        QTest::newRow("old type and priority move to the form's")
            << QJsonObject{{QStringLiteral("request_type"), QStringLiteral("product")}, {QStringLiteral("priority"), QStringLiteral("medium")}}
            << "product_inquiry" << "normal" << "pending" << "email" << otherLabel;
        // Status and source follow the opposite rule. "processing" and "app" are not offered, yet
        // they stay selected and are sent back unchanged, so an edit does not overwrite them.
        QTest::newRow("status and sources outside the choices stay")
            << QJsonObject{{QStringLiteral("status"), QStringLiteral("processing")}, {QStringLiteral("source_channel"), QStringLiteral("app")}}
            << "product_inquiry" << "normal" << "processing" << "app" << i18n::tr(QStringLiteral("recf.sc.app"));
        // The label is looked up as "recf.sc." plus the stored value. With no translation for
        // "walk_in" the key itself comes back, so the row expects the plain key.
        QTest::newRow("an untranslated source shows its key")
            << QJsonObject{{QStringLiteral("source_channel"), QStringLiteral("walk_in")}} << "product_inquiry" << "normal" << "pending"
            << "walk_in" << "recf.sc.walk_in";
    }

    void storedValues()
    {
        QFETCH(QJsonObject, stored);
        QFETCH(QString, type);
        QFETCH(QString, priority);
        QFETCH(QString, status);
        QFETCH(QString, source);
        QFETCH(QString, lastSourceLabel);
        // The record is given first and the statuses are loaded after it. The load must not
        // replace the stored status with a default, which the "processing" row would show.
        RequestFormState state(requestWith(stored));
        test::runTask(state.loadStatuses());
        QCOMPARE(state.requestType(), type);
        QCOMPARE(state.priority(), priority);
        QCOMPARE(state.status().selected(), status);
        QCOMPARE(state.sourceChannel(), source);
        QCOMPARE(state.sourceChoices().last().label, lastSourceLabel);
        // The body is read without saving, so a mismatch here lies in how the form builds it and
        // not in what the server does with it.
        const QJsonObject body = state.body();
        QCOMPARE(body.value(QStringLiteral("request_type")), QJsonValue(type));
        QCOMPARE(body.value(QStringLiteral("priority")), QJsonValue(priority));
        QCOMPARE(body.value(QStringLiteral("status")), QJsonValue(status));
        QCOMPARE(body.value(QStringLiteral("source_channel")), QJsonValue(source));
    }

    // Configured statuses are identified by their id written as text. The test covers a new
    // request, then one whose stored status and worker are both missing from the lists.
    void configuredStatusesKeepAStoredOne()
    {
        test::setStatuses(m_server, QStringLiteral("request"),
                          QJsonArray{test::configuredStatus(21, QStringLiteral("Received")), test::configuredStatus(22, QStringLiteral("Quoted"))});
        RequestFormState fresh;
        test::runTask(fresh.loadStatuses());
        // An empty selection has to reach the server as null, not as an empty string.
        QCOMPARE(fresh.status().selected(), QString());  // nothing preselected for a new request
        QCOMPARE(fresh.body().value(QStringLiteral("status")), QJsonValue(QJsonValue::Null));

        // 24 is neither of the configured ids 21 and 22, and 99 is not among the workers on offer,
        // so both need an extra entry to remain selectable.
        RequestFormState stale(requestWith({{QStringLiteral("status"), QStringLiteral("24")}, {QStringLiteral("status_id"), 24},
                                            {QStringLiteral("assigned_to"), 99}}));
        test::runTask(stale.loadStatuses());
        // With no name to show, the added entry is labelled "#" and the id. It comes last, after
        // the configured statuses.
        QCOMPARE(stale.status().choices().last(), (FormChoice{QStringLiteral("24"), QStringLiteral("#24")}));
        QCOMPARE(stale.assigneeChoices().last(), (FormChoice{QStringLiteral("99"), QStringLiteral("#99")}));
        QCOMPARE(stale.body().value(QStringLiteral("status")), QJsonValue(QStringLiteral("24")));
        // The two ids differ in type: the status goes out as the text "24", the worker as the
        // number 99.
        QCOMPARE(stale.body().value(QStringLiteral("assigned_to")), QJsonValue(99));
        // Keeping the stale status is not a lock. Picking a configured one replaces it in the
        // body.
        stale.chooseStatus(QStringLiteral("22"));
        QCOMPARE(stale.body().value(QStringLiteral("status")), QJsonValue(QStringLiteral("22")));
    }

    // A stored value passes through three forms: JSON in, text in the field, JSON out. "shown" is
    // the text and "sent" is what the untouched form would save.
    void estimatedValue_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QJsonValue>("sent");
        // A stored 0 counts as no value: the field is empty and null is sent.
        QTest::newRow("zero") << QJsonValue(0) << "" << QJsonValue(QJsonValue::Null);
        QTest::newRow("absent") << QJsonValue() << "" << QJsonValue(QJsonValue::Null);
        // Money may arrive as text. "1500.00" loses its empty decimals in the field and leaves as
        // the number 1500, not as text.
        QTest::newRow("whole, as text") << QJsonValue(QStringLiteral("1500.00")) << "1500" << QJsonValue(1500.0);
        QTest::newRow("fraction") << QJsonValue(99.5) << "99.5" << QJsonValue(99.5);
    }

    void estimatedValue()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(QString, shown);
        QFETCH(QJsonValue, sent);
        QJsonObject fields;
        if (!stored.isUndefined())
            fields.insert(QStringLiteral("estimated_value"), stored);
        RequestFormState state(requestWith(fields));
        QCOMPARE(state.estimatedValueText(), shown);
        QCOMPARE(state.body().value(QStringLiteral("estimated_value")), sent);
        // Clearing the field sends null, whereas typing "0" below sends the number 0. A typed zero
        // is thus kept apart from a stored zero, which is shown as empty.
        state.setEstimatedValueText(QString());
        QCOMPARE(state.body().value(QStringLiteral("estimated_value")), QJsonValue(QJsonValue::Null));
        state.setEstimatedValueText(QStringLiteral("0"));
        QCOMPARE(state.body().value(QStringLiteral("estimated_value")), QJsonValue(0.0));
    }

    // The current moment is passed in, 2026-06-10 at 9:00, so the expected dates do not depend on
    // the day the test runs.
    void datePickerRange_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QDate>("initial");
        QTest::newRow("empty: today") << "" << QDate(2026, 6, 10);
        QTest::newRow("the field's date") << "2026-02-03" << QDate(2026, 2, 3);
        // 2031-05-01 lies after the last date, 2029-01-01, and is still returned as the initial
        // date. The options are not clamped here, so whoever opens the picker has to cope with an
        // initial date outside the range.
        QTest::newRow("beyond the span: still asked for") << "2031-05-01" << QDate(2031, 5, 1);
        QTest::newRow("unreadable: today") << "soon" << QDate(2026, 6, 10);
    }

    void datePickerRange()
    {
        QFETCH(QString, field);
        QFETCH(QDate, initial);
        const DatePickerOptions options = RequestFormState::datePickerOptions(QDateTime(QDate(2026, 6, 10), QTime(9, 0)), field);
        QCOMPARE(options.firstDate, QDate(2025, 1, 1));
        QCOMPARE(options.lastDate, QDate(2029, 1, 1));
        QCOMPARE(options.initialDate, initial);
    }

    // Each row breaks one rule and satisfies the other, so the message can come from one check
    // alone. The subject of three spaces shows that the check looks at the trimmed text.
    void saveChecksComeFirst_data()
    {
        QTest::addColumn<bool>("customer");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("message");
        QTest::newRow("no customer") << false << "Price list" << i18n::tr(QStringLiteral("rec.pickCustomer"));
        QTest::newRow("blank subject") << true << "   " << i18n::tr(QStringLiteral("req.subject")) + QStringLiteral(" *");
    }

    void saveChecksComeFirst()
    {
        QFETCH(bool, customer);
        QFETCH(QString, subject);
        QFETCH(QString, message);
        RequestFormState state;
        if (customer)
            state.setCustomer({1000, QStringLiteral("Ani Hakobyan")});
        state.setSubject(subject);
        // The spy has to exist before save() runs, since it records just the signals emitted after
        // its creation.
        QSignalSpy messages(&state, &RecordFormState::message);
        test::runTask(state.save());
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().at(0).toString(), message);
        // The refusal must come before any call to the server; a request of any kind to this path
        // would fail the test.
        QVERIFY(test::apiRequestsTo(m_server, kRequests).isEmpty());
    }

    // Covers the smallest request that can be saved, and how each field left alone is written in
    // the body.
    void saveWithoutLinesSendsAnEmptyList()
    {
        RequestFormState state;
        state.setCustomer({1000, QStringLiteral("Ani Hakobyan")});
        state.setSubject(QStringLiteral("  Weekly coffee supply  "));
        state.setDesiredDate(QDate(2026, 1, 15));
        QSignalSpy saved(&state, &RecordFormState::saved);
        test::runTask(state.save());
        QCOMPARE(saved.count(), 1);
        const QList<QJsonObject> posted = test::bodiesSent(m_server, QStringLiteral("POST"), kRequests);
        QCOMPARE(posted.size(), 1);
        const QJsonObject body = posted.first();
        // A missing key would read as undefined and differ from an empty array, so this also
        // proves that "items" is present.
        QCOMPARE(body.value(QStringLiteral("items")), QJsonValue(QJsonArray()));
        QCOMPARE(body.value(QStringLiteral("subject")), QJsonValue(QStringLiteral("Weekly coffee supply")));
        // Untouched texts go out as empty strings, while the unset worker below goes out as null.
        // The two kinds of empty are not interchangeable here.
        QCOMPARE(body.value(QStringLiteral("description")), QJsonValue(QString()));
        QCOMPARE(body.value(QStringLiteral("notes")), QJsonValue(QString()));
        QCOMPARE(body.value(QStringLiteral("desired_date")), QJsonValue(QStringLiteral("2026-01-15")));
        QCOMPARE(body.value(QStringLiteral("assigned_to")), QJsonValue(QJsonValue::Null));
        QCOMPARE(body.value(QStringLiteral("contact_id")), QJsonValue(1000));
    }

    // Edits one field of a seeded request, then checks both the body sent and the record the
    // server holds afterwards. Statuses are not loaded first, so saving has to work without them.
    void editedRequestRoundTrip()
    {
        const RequestRecord request = test::storedRequest(7002);
        RequestFormState state(request);
        QVERIFY(state.isEdit());
        // The lines must be taken over from the record, because a save sends the form's list and
        // an empty one is sent as such.
        QCOMPARE(state.itemList().size(), request.items.size());
        state.setNotes(QStringLiteral("Call after 14:00."));
        test::runTask(state.save());
        const QList<QJsonObject> put = test::bodiesSent(m_server, QStringLiteral("PUT"), kRequests + QStringLiteral("/7002"));
        QCOMPARE(put.size(), 1);
        QCOMPARE(put.first().value(QStringLiteral("notes")), QJsonValue(QStringLiteral("Call after 14:00.")));
        // Stored with the values the form kept: priority "medium" became "normal", the unknown
        // source and the former worker stayed.
        const QJsonObject stored = test::storedRecord(QStringLiteral("requests"), 7002);
        QCOMPARE(stored.value(QStringLiteral("priority")), QJsonValue(QStringLiteral("normal")));
        QCOMPARE(stored.value(QStringLiteral("source_channel")), QJsonValue(QStringLiteral("walk_in")));
        QCOMPARE(stored.value(QStringLiteral("assigned_to")), QJsonValue(99));
        QCOMPARE(stored.value(QStringLiteral("notes")), QJsonValue(QStringLiteral("Call after 14:00.")));
    }
};

// The class is declared in this source file, so the .moc file below has to be included after it
// for its slots to be found and linked.
QTEST_MAIN(RequestFormStateTest)
#include "test_request_form_state.moc"
