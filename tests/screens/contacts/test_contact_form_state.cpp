// The contact form's state against the stand-in: the request body of each type, the type switch
// with its custom fields, the duplicate guard's questions and what it lets through, and the
// save's refusals.

#include "contact_fixture.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/custom_field.h"
#include "screens/contacts/contact_form_state.h"
#include "state/app_state.h"
#include "utils/spawn.h"

#include <QSignalSpy>
#include <QtTest>

using namespace orvo;

namespace {

// Each test drives a ContactFormState without widgets and checks it from two sides: what the
// object reports through getters and signals, and which requests the server logged. Answers the
// server should give are planted before save() runs, and dialog replies come from a shared
// DialogAnswers object that also records the questions. test::runTask waits for a task to end,
// while spawn only starts it, which lets a test act in the middle of a save. The request counts
// are exact, so they rely on the reset that init performs before each test.
const QString kCheck = QStringLiteral("/contacts/check-duplicate");
// Creating posts to this path and editing puts to it with "/<id>" appended. test::sent takes it
// without the /api/v1 prefix that test::requestsTo is given.
const QString kContacts = QStringLiteral("/contacts");

// Builds one entry of a duplicate answer. The type is the raw stored word, not the label the user
// reads: "prospect" comes out as "Lead" in the question.
QJsonObject match(const QString& first, const QString& last, const QString& type)
{
    return {{QStringLiteral("first_name"), first}, {QStringLiteral("last_name"), last}, {QStringLiteral("contact_type"), type}};
}

// The list an entry is put in decides its effect: a blocking match ends the save with an alert,
// while a warning alone only asks. Success is true here, as a failed check takes another path and
// lets the save go on.
QJsonObject duplicateAnswer(const QJsonArray& blocking, const QJsonArray& warning)
{
    return {{QStringLiteral("success"), true}, {QStringLiteral("blocking"), blocking}, {QStringLiteral("warning"), warning}};
}

// A log entry without a query yields an empty object, so a contains() check on it is simply false.
// The values are compared as strings, numbers such as exclude_id included.
QJsonObject queryOf(const QJsonObject& logged) { return logged.value(QStringLiteral("query")).toObject(); }
// Keys missing from the body read as undefined, for which isNull() is false. An isNull() check on
// a body therefore proves that the key was sent with an explicit null.
QJsonObject bodyOf(const QJsonObject& logged) { return logged.value(QStringLiteral("body")).toObject(); }

}  // namespace

// One server is started for the whole class and reset before every test function and data row, so
// planted answers and logged requests belong to a single case.
class ContactFormStateTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    // A form whose questions `answers` records and answers.
    std::unique_ptr<ContactFormState> form(std::optional<Contact> contact, const std::shared_ptr<test::DialogAnswers>& answers)
    {
        // The state is held by pointer so that a test can destroy it while a save is still
        // running.
        auto state = std::make_unique<ContactFormState>(std::move(contact));
        // The dialogs have to be in place before save() is called, as its questions go through
        // them. The test keeps its own share of `answers` and reads from it afterwards what was
        // asked.
        state->setDialogs(test::recordingDialogs(answers));
        return state;
    }

private Q_SLOTS:
    // A failure here makes Qt Test skip all the test functions, so none of them runs without a
    // server.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    // Qt Test calls this before each test function and again for each data row. English matters
    // because many tests compare whole sentences.
    void init() { QVERIFY(test::resetInEnglish(m_server)); }

    void newLeadBody()
    {
        ContactFormState state;
        QVERIFY(!state.isEdit());
        QCOMPARE(state.title(), i18n::tr(QStringLiteral("contacts.new")));
        QCOMPARE(state.contactType(), QStringLiteral("lead"));
        const QJsonObject body = state.body();
        QCOMPARE(body.value(QStringLiteral("contact_type")).toString(), QStringLiteral("lead"));
        // A new contact starts with all three consents given. An edited one differs: a consent
        // missing from its stored map reads as false.
        for (const char* consent : {"email_consent", "sms_consent", "phone_consent"})
            QCOMPARE(body.value(QLatin1String(consent)), QJsonValue(true));
        // These keys must be left out altogether, so the check is on contains(): a key sent as
        // null would fail it.
        for (const char* absent : {"status_id", "assigned_to", "address_line1", "date_of_birth"})
            QVERIFY2(!body.contains(QLatin1String(absent)), absent);
        // No definitions have been loaded, and the body still carries custom_fields as an empty
        // object, not as null.
        QCOMPARE(body.value(QStringLiteral("custom_fields")), QJsonValue(QJsonObject()));
        // An empty text is sent as an explicit null. A missing key would fail here, because an
        // undefined value is not null.
        QVERIFY(body.value(QStringLiteral("job_title")).isNull());
    }

    void editedCustomerBody()
    {
        const Contact customer = test::firstContact(QStringLiteral("contact_type=customer&limit=1"));
        ContactFormState state(customer);
        QVERIFY(state.isCustomer());
        QCOMPARE(state.title(), i18n::tr(QStringLiteral("contacts.editTitle")));
        const QJsonObject body = state.body();
        // The job title and the consents belong to a lead's body, so for a customer the keys are
        // gone, whatever the contact has stored.
        for (const char* absent : {"job_title", "email_consent", "sms_consent", "phone_consent", "status_id"})
            QVERIFY2(!body.contains(QLatin1String(absent)), absent);
        // The dereference needs a first customer that has a city; the test data has to keep that
        // true.
        QCOMPARE(body.value(QStringLiteral("city")).toString(), *customer.city);
        QCOMPARE(body.value(QStringLiteral("first_name")).toString(), customer.firstName);
        // Only the presence of the key is checked, since the stored birth date may be empty and is
        // then sent as null.
        QVERIFY(body.contains(QStringLiteral("date_of_birth")));
        // The assignee is sent exactly when the contact has one. Without one the key is absent, as
        // it is for a new lead.
        QCOMPARE(body.contains(QStringLiteral("assigned_to")), customer.assignedTo.has_value());
        if (customer.assignedTo)
            QCOMPARE(body.value(QStringLiteral("assigned_to")), QJsonValue(*customer.assignedTo));
    }

    void textsAndBirthDate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("born");
        QTest::addColumn<QJsonValue>("sentName");
        QTest::addColumn<QJsonValue>("sentBirth");
        // QDate() is invalid and stands for "no date" in the table. QJsonValue() is null, so the
        // row demands keys that are present and null, not missing ones.
        QTest::newRow("blanks are null") << QStringLiteral("   ") << QDate() << QJsonValue() << QJsonValue();
        QTest::newRow("trimmed, born 5 March 1990")
            << QStringLiteral("  Ani ") << QDate(1990, 3, 5) << QJsonValue(QStringLiteral("Ani")) << QJsonValue(QStringLiteral("1990-03-05"));
    }

    void textsAndBirthDate()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, born);
        ContactFormState state;
        // The switch to customer comes first because a lead's body has no date_of_birth to look
        // at.
        state.setContactType(QStringLiteral("customer"));
        state.setText(ContactField::firstName, typed);
        state.setText(ContactField::city, typed);
        // The data column cannot hold "no value" by itself, so an invalid date is turned into
        // nullopt before it reaches the setter.
        state.setDateOfBirth(born.isValid() ? std::optional<QDate>(born) : std::nullopt);
        const QJsonObject body = state.body();
        // QTEST compares with the column of the given name in the current row. The same typed text
        // goes into both fields, so both must be trimmed alike: "  Ani " becomes "Ani", and three
        // spaces become null.
        QTEST(body.value(QStringLiteral("first_name")), "sentName");
        QTEST(body.value(QStringLiteral("city")), "sentName");
        QTEST(body.value(QStringLiteral("date_of_birth")), "sentBirth");
    }

    void storedValuesOfAnEditedContact()
    {
        // The map mixes value types on purpose: a consent as the text "TRUE", another as the
        // number 0, a postal code as the number 375. phone_consent is left out to cover the absent
        // case.
        QJsonObject raw{{QStringLiteral("id"), 77},
                        {QStringLiteral("contact_type"), QStringLiteral("lead")},
                        {QStringLiteral("status_id"), 2},
                        {QStringLiteral("email_consent"), QStringLiteral("TRUE")},
                        {QStringLiteral("sms_consent"), 0},
                        {QStringLiteral("postal_code"), 375},
                        {QStringLiteral("date_of_birth"), QStringLiteral("1985-07-09T00:00:00Z")}};
        ContactFormState state(Contact::fromJson(raw));
        QVERIFY(state.emailConsent());
        QVERIFY(!state.smsConsent());
        QVERIFY(!state.phoneConsent());  // absent reads as false when editing
        QCOMPARE(state.text(ContactField::postalCode), QStringLiteral("375"));
        // Only the date part counts. If midnight UTC were converted to local time, a machine west
        // of Greenwich would show 8 July instead of 9 July.
        QCOMPARE(state.dateOfBirth(), std::optional<QDate>(QDate(1985, 7, 9)));
        QCOMPARE(state.statusId(), std::optional<qint64>(2));
        // insert() replaces the date already in the map, so the second form differs from the first
        // only in this value. Unreadable text gives no date.
        raw.insert(QStringLiteral("date_of_birth"), QStringLiteral("not a date"));
        QCOMPARE(ContactFormState(Contact::fromJson(raw)).dateOfBirth(), std::nullopt);
    }

    void switchClearsTheStatusAndLoadsTheOtherDefinitions()
    {
        const Contact lead = test::firstContact(QStringLiteral("contact_type=lead&limit=1"));
        // The lead must have a status at the start, otherwise its clearing by the switch could not
        // be seen.
        QVERIFY(lead.statusId);
        ContactFormState state(lead);
        test::runTask(state.loadCustomFields());
        QVERIFY(state.cfController());
        QCOMPARE(state.cfController()->defs().last().fieldName, QStringLiteral("lead_source_detail"));
        QVERIFY(state.statusId());

        state.setContactType(QStringLiteral("customer"));
        QVERIFY(!state.statusId());
        // The switch itself starts the load, and cfLoading() is already true when the setter
        // returns. Nothing in this test calls loadCustomFields() a second time.
        QVERIFY(state.cfLoading());
        QTRY_VERIFY(!state.cfLoading());
        // vip_level among the definitions shows that the controller was replaced by the one for
        // customers, not merely kept from the lead.
        QCOMPARE(state.cfController()->defs().at(1).fieldName, QStringLiteral("vip_level"));
        const QList<QJsonObject> asked = test::requestsTo(m_server, QStringLiteral("/api/v1/custom-fields"));
        // The log is in order of arrival, so the last request is the one the switch caused;
        // earlier ones belong to the lead.
        QCOMPARE(queryOf(asked.last()).value(QStringLiteral("entity_type")).toString(), QStringLiteral("customer"));

        // Going back to lead does not bring the old status back: the body has no status_id until
        // the user picks one.
        state.setContactType(QStringLiteral("lead"));
        QTRY_VERIFY(!state.cfLoading());
        QVERIFY(!state.body().contains(QStringLiteral("status_id")));
        for (const ContactChoice& choice : state.statusChoices())
            QVERIFY(choice.id != 4 && choice.id != 5);  // the seeded customer statuses
    }

    void anEarlySaveSendsTheStoredCustomValues()
    {
        const Contact customer = test::firstContact(QStringLiteral("contact_type=customer&limit=1"));
        const QJsonObject stored = readCustomFields(customer.raw.value(QStringLiteral("custom_fields")));
        // Without this, two empty objects would compare equal below and the test would prove
        // nothing.
        QVERIFY(!stored.isEmpty());
        ContactFormState state(customer);
        QVERIFY(!state.cfController());
        // As long as there is no controller, the body falls back to the values stored with the
        // contact. A save made before the definitions arrive therefore does not wipe them.
        QCOMPARE(state.body().value(QStringLiteral("custom_fields")).toObject(), stored);

        // Once the definitions arrive, the stored values stay and defaults join them.
        test::runTask(state.loadCustomFields());
        QVERIFY(state.cfController());
        const QJsonObject sent = state.body().value(QStringLiteral("custom_fields")).toObject();
        // The comparison runs one way only: each stored value must be sent unchanged, but extra
        // keys are allowed because defaults may have been added.
        for (auto it = stored.begin(); it != stored.end(); ++it)
            QCOMPARE(sent.value(it.key()), it.value());
    }

    void namesAloneAreSavedWithoutACheck()
    {
        auto answers = std::make_shared<test::DialogAnswers>();
        auto state = form(std::nullopt, answers);
        state->setText(ContactField::firstName, QStringLiteral("Only"));
        // An e-mail of blanks counts as no e-mail. With no phone, mobile or e-mail there is
        // nothing to compare, so the duplicate check is skipped.
        state->setText(ContactField::email, QStringLiteral("   "));
        // The spy has to exist before save() starts, as it records only signals emitted after its
        // creation.
        QSignalSpy saved(state.get(), &ContactFormState::saved);
        test::runTask(state->save());
        QCOMPARE(saved.size(), 1);
        QVERIFY(test::sent(m_server, QStringLiteral("GET"), kCheck).isEmpty());
        const QList<QJsonObject> posts = test::sent(m_server, QStringLiteral("POST"), kContacts);
        QCOMPARE(posts.size(), 1);
        QVERIFY(bodyOf(posts.first()).value(QStringLiteral("email")).isNull());
    }

    void theCheckExcludesTheEditedContact_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("new") << false;
        QTest::newRow("edited") << true;
    }

    void theCheckExcludesTheEditedContact()
    {
        QFETCH(bool, editing);
        const Contact lead = test::firstContact(QStringLiteral("contact_type=lead&limit=1"));
        auto answers = std::make_shared<test::DialogAnswers>();
        auto state = form(editing ? std::optional<Contact>(lead) : std::nullopt, answers);
        state->setText(ContactField::firstName, QStringLiteral(" Someone "));
        // The mobile number is what triggers the check; the first name only travels with it,
        // trimmed from " Someone " to "Someone".
        state->setText(ContactField::mobile, QStringLiteral("+37499000111"));
        test::runTask(state->save());
        const QList<QJsonObject> checks = test::sent(m_server, QStringLiteral("GET"), kCheck);
        QCOMPARE(checks.size(), 1);
        const QJsonObject query = queryOf(checks.first());
        QCOMPARE(query.value(QStringLiteral("first_name")).toString(), QStringLiteral("Someone"));
        QCOMPARE(query.value(QStringLiteral("mobile")).toString(), QStringLiteral("+37499000111"));
        QVERIFY(!query.contains(QStringLiteral("phone")));
        // toString() gives an empty string for a missing key too, so this line alone cannot tell
        // absent from empty. The next line settles that.
        QCOMPARE(query.value(QStringLiteral("exclude_id")).toString(), editing ? QString::number(lead.id) : QString());
        QCOMPARE(query.contains(QStringLiteral("exclude_id")), editing);
        const QString method = editing ? QStringLiteral("PUT") : QStringLiteral("POST");
        // A lead with id 77 would be saved by a PUT to /contacts/77, a new one by a POST to
        // /contacts.
        const QString path = editing ? kContacts + QStringLiteral("/%1").arg(lead.id) : kContacts;
        QCOMPARE(test::sent(m_server, method, path).size(), 1);
    }

    void blockingStopsTheSaveEvenWithWarnings()
    {
        // The blocking list holds one proper match and the bare number 7, which is not an object.
        // The alert must still name the match.
        test::plantAnswer(m_server, QStringLiteral("/contacts/check-duplicate"),
                          duplicateAnswer({match(QStringLiteral("Ani"), QStringLiteral("Petrosyan"), QStringLiteral("customer")), 7},
                                          {match(QStringLiteral("Other"), QString(), QStringLiteral("lead"))}));
        auto answers = std::make_shared<test::DialogAnswers>();
        auto state = form(std::nullopt, answers);
        state->setText(ContactField::email, QStringLiteral("ani@example.com"));
        QSignalSpy saved(state.get(), &ContactFormState::saved);
        test::runTask(state->save());
        QCOMPARE(answers->alerts.size(), 1);
        QVERIFY(answers->alerts.first().contains(QStringLiteral("\"Ani Petrosyan (Customer)\"")));
        // Blocking is decided first, so the warning match leads to no question: confirming it
        // could not help.
        QVERIFY(answers->confirms.isEmpty());
        QCOMPARE(saved.size(), 0);
        // A stopped save leaves the form usable again, with the typed text still in it.
        QVERIFY(!state->saving());
        QVERIFY(test::sent(m_server, QStringLiteral("POST"), kContacts).isEmpty());
        QCOMPARE(state->text(ContactField::email), QStringLiteral("ani@example.com"));
    }

    void warningsAsk_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one, confirmed") << 1 << true
            << QStringLiteral("\"Gor Avagyan (Lead)\" is already registered with this phone or email under a different name. Continue anyway?");
        // With three matches the first is named and the rest are counted: 3 - 1 gives "and 2
        // more".
        QTest::newRow("three, cancelled") << 3 << false
            << QStringLiteral("\"Gor Avagyan (Lead)\" and 2 more is already registered with this phone or email under a different name. Continue anyway?");
    }

    void warningsAsk()
    {
        QFETCH(int, count);
        QFETCH(bool, confirm);
        QFETCH(QString, expected);
        QJsonArray warning{match(QStringLiteral("Gor"), QStringLiteral("Avagyan"), QStringLiteral("prospect"))};
        // The loop starts at 1 because the first match is already in the array. The added ones
        // have no names, as they only contribute to the count.
        for (int i = 1; i < count; ++i)
            warning.append(match(QString(), QString(), QStringLiteral("customer")));
        test::plantAnswer(m_server, QStringLiteral("/contacts/check-duplicate"), duplicateAnswer({}, warning));
        auto answers = std::make_shared<test::DialogAnswers>();
        // The reply is set before the save, since the question is asked and answered while save()
        // runs.
        answers->confirm = confirm;
        auto state = form(std::nullopt, answers);
        state->setText(ContactField::phone, QStringLiteral("010123456"));
        QSignalSpy saved(state.get(), &ContactFormState::saved);
        test::runTask(state->save());
        // Comparing the whole list also proves that the question was asked just once.
        QCOMPARE(answers->confirms, QStringList{expected});
        QCOMPARE(answers->confirmTitles, QStringList{QStringLiteral("Possible duplicate")});
        QCOMPARE(saved.size(), confirm ? 1 : 0);
        QCOMPARE(test::sent(m_server, QStringLiteral("POST"), kContacts).size(), confirm ? 1 : 0);
        // After a successful save saving() stays true, so the finished form takes no further save.
        // After a cancel it is false again.
        QCOMPARE(state->saving(), confirm);
    }

    void aFailedCheckLetsTheSaveGoOn()
    {
        // The check is only a help to the user: when it fails, the form asks nothing, shows no
        // alert and posts the contact.
        test::plantAnswer(m_server, QStringLiteral("/contacts/check-duplicate"),
                          {{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Down")}}, 500);
        auto answers = std::make_shared<test::DialogAnswers>();
        auto state = form(std::nullopt, answers);
        state->setText(ContactField::email, QStringLiteral("fresh@example.com"));
        QSignalSpy saved(state.get(), &ContactFormState::saved);
        test::runTask(state->save());
        QCOMPARE(saved.size(), 1);
        QCOMPARE(test::sent(m_server, QStringLiteral("POST"), kContacts).size(), 1);
        QVERIFY(answers->alerts.isEmpty() && answers->confirms.isEmpty());
    }

    void refusalsShowTheirMessage_data()
    {
        QTest::addColumn<QJsonObject>("refusal");
        QTest::addColumn<QString>("expected");
        // This code has its own sentence, which replaces the server's text "Exists". Any other
        // refusal shows the server's error as it came, like "Quota reached" in the next row.
        QTest::newRow("duplicate_blocked")
            << QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Exists")},
                           {QStringLiteral("code"), QStringLiteral("duplicate_blocked")}}
            << QStringLiteral("A contact with this phone/email already exists.");
        QTest::newRow("other") << QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Quota reached")}}
                               << QStringLiteral("Quota reached");
    }

    void refusalsShowTheirMessage()
    {
        QFETCH(QJsonObject, refusal);
        QFETCH(QString, expected);
        test::plantAnswer(m_server, QStringLiteral("/api/v1/contacts"), refusal, 409);
        auto answers = std::make_shared<test::DialogAnswers>();
        auto state = form(std::nullopt, answers);
        // With a name alone no duplicate check is made, so the request that meets the refusal is
        // the POST itself.
        state->setText(ContactField::firstName, QStringLiteral("Kept"));
        QSignalSpy messages(state.get(), &ContactFormState::message);
        test::runTask(state->save());
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().first().toString(), expected);
        // After a refusal the flag is dropped and the text kept, so the user can correct the form
        // and press save again.
        QVERIFY(!state->saving());
        QCOMPARE(state->text(ContactField::firstName), QStringLiteral("Kept"));
    }

    void aSecondPressSendsNothing()
    {
        auto answers = std::make_shared<test::DialogAnswers>();
        auto state = form(std::nullopt, answers);
        state->setText(ContactField::email, QStringLiteral("twice@example.com"));
        QSignalSpy saved(state.get(), &ContactFormState::saved);
        // spawn returns while the save is still waiting for the server, which is why saving() can
        // be checked on the next line. The flag has to be set before the first wait to shut out a
        // second press.
        spawn(state->save());
        QVERIFY(state->saving());
        test::runTask(state->save());  // ignored while the first runs
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(test::sent(m_server, QStringLiteral("GET"), kCheck).size(), 1);
        QCOMPARE(test::sent(m_server, QStringLiteral("POST"), kContacts).size(), 1);
    }

    void checksStopTheSaveBeforeAnyRequest_data()
    {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("customer");
        QTest::addColumn<QString>("snack");
        // The number has seven digits after +374, one fewer than the format asks for. An empty
        // `snack` means that the error appears at the field and no message is sent.
        QTest::newRow("mobile") << QStringLiteral("+3749912345") << QString() << false << QString();
        QTest::newRow("email") << QString() << QStringLiteral("a@b") << false << QString();
        QTest::newRow("required custom field") << QString() << QString() << true << QStringLiteral("Required field: VIP level");
    }

    void checksStopTheSaveBeforeAnyRequest()
    {
        QFETCH(QString, mobile);
        QFETCH(QString, email);
        QFETCH(bool, customer);
        QFETCH(QString, snack);
        auto answers = std::make_shared<test::DialogAnswers>();
        auto state = form(std::nullopt, answers);
        if (customer)
            state->setContactType(QStringLiteral("customer"));
        // The required custom field can only be checked once its definition is known, so the load
        // must finish before the save.
        test::runTask(state->loadCustomFields());
        state->setText(ContactField::mobile, mobile);
        state->setText(ContactField::email, email);
        // Loading the definitions makes requests of its own. They are cleared here so that the
        // empty log at the end speaks for save() alone.
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        QSignalSpy messages(state.get(), &ContactFormState::message);
        test::runTask(state->save());
        QCOMPARE(messages.isEmpty() ? QString() : messages.first().first().toString(), snack);
        // The error must appear exactly in the rows that typed a value for the field, so the
        // custom field row also proves that empty contact fields raise none.
        QCOMPARE(state->fieldErrors().contains(ContactField::mobile), !mobile.isEmpty());
        QCOMPARE(state->fieldErrors().contains(ContactField::email), !email.isEmpty());
        QVERIFY(!state->saving());
        QVERIFY(test::requestLog(m_server).isEmpty());
    }

    void aFormClosedDuringTheCheckSendsNothing()
    {
        // The 300 ms keep the check unanswered long enough for the form to be destroyed first.
        test::controlOk(m_server, QStringLiteral("delay-next"), {{QStringLiteral("ms"), 300}, {QStringLiteral("path"), kCheck}});
        auto answers = std::make_shared<test::DialogAnswers>();
        auto state = form(std::nullopt, answers);
        state->setText(ContactField::email, QStringLiteral("gone@example.com"));
        spawn(state->save());
        // The save is still suspended at this point. When the answer arrives it must not touch the
        // destroyed state or go on to the POST.
        state.reset();
        QTRY_COMPARE(test::sent(m_server, QStringLiteral("GET"), kCheck).size(), 1);
        // A ping answered well after the check marks the end: a POST would have gone before it.
        test::controlOk(m_server, QStringLiteral("delay-next"), {{QStringLiteral("ms"), 700}, {QStringLiteral("path"), QStringLiteral("/app/ping")}});
        // The ping's 700 ms outlast the check's 300 ms, so by its answer a continued save would
        // have had some 400 ms to send its POST.
        test::runTask(ApiClient::instance().get(QStringLiteral("/app/ping")));
        QCoreApplication::processEvents();
        QVERIFY(test::sent(m_server, QStringLiteral("POST"), kContacts).isEmpty());
    }
};

// The macro supplies main(). The moc file is included below it because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_MAIN(ContactFormStateTest)
#include "test_contact_form_state.moc"
