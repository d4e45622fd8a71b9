// The bulk message sheet's state against the stand-in: counting (locally and by preview), sender
// accounts and templates per channel, the latest channel winning, the checks before a send, the
// three request bodies as they go over the wire, the outcome of a send, and the e-mail job
// follow-up driven by a fake clock.

#include "app_fixture.h"
#include "fake_clock.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "widgets/editors/bulk_message_state.h"
#include "widgets/views/app_prompts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

// Text that is no JSON object gives an empty object, so a slip in one of the raw literals shows up
// as a failed comparison or an empty request body, not as a parse error.
QJsonObject parse(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// Finishes with the given value without waiting for anything, so a prompt built on it answers as
// soon as it is asked and no dialog opens.
QCoro::Task<bool> answerWith(bool yes) { co_return yes; }

// A null string leaves the key out of the row, while an empty but non-null one writes it as "".
// person(4, "") and person(5, QString()) are therefore different contacts: one with a blank
// mobile, one with no mobile key at all.
Contact person(qint64 id, const QString& mobile, const QString& email = QString())
{
    QJsonObject row{{"id", id}, {"first_name", QStringLiteral("P%1").arg(id)}};
    if (!mobile.isNull())
        row.insert(QStringLiteral("mobile"), mobile);
    if (!email.isNull())
        row.insert(QStringLiteral("email"), email);
    return Contact::fromJson(row);
}

// Seeded contacts 1000–1010: 1003 and 1008 have numbers the carrier refuses.
QList<Contact> seededSelection()
{
    // The position in the list decides the id: entry 3 becomes contact 1003, and the ten entries
    // end at 1009. Inserting or moving a number would pair the later ones with the wrong ids.
    QList<Contact> rows;
    const QStringList mobiles = {"+37491729633", "+37455966984", "+37491492117", "+37495986724", "+37496476789",
                                 "+37455472745", "+37494868129", "+37493878393", "+37494868751", "+37494780147"};
    for (int i = 0; i < mobiles.size(); ++i)
        rows << person(1000 + i, mobiles[i]);
    return rows;
}

// The ids keep the order of the rows. sendBodies relies on that when it expects [1003,1000] on the
// wire, unsorted.
QJsonObject idsFilter(const QList<Contact>& rows)
{
    QJsonArray ids;
    for (const Contact& c : rows)
        ids.append(c.id);
    return {{"contact_ids", ids}};
}

}  // namespace

// Runs a real BulkMessageState against a local test server over HTTP, with time under the test's
// control. The server lives for the whole run, while its data, the sign-in and the clock are
// renewed before each test or data row. A test plants the server's behaviour with control(), opens
// a state, drives it as the sheet would, and then compares both the state and the requests the
// server recorded. Network answers arrive in real time and need the QTRY macros; timers move only
// when the clock is advanced.
class BulkMessageStateTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Each state gets this clock as a plain pointer, so a state has to be gone before init()
    // replaces the clock. Keeping states as locals of the test functions sees to that.
    std::unique_ptr<test::FakeClock> m_clock;

    // Returns as soon as start() has been called, while the loads it set off are still running.
    // Server behaviour must be planted before this call, and a test that needs counts from the
    // server or templates waits for settled() afterwards.
    std::unique_ptr<BulkMessageState> open(const QJsonObject& filters, const QList<Contact>& selected = {})
    {
        auto state = std::make_unique<BulkMessageState>(filters, selected, m_clock.get());
        state->start();
        return state;
    }

    // The channel's loads have ended: the count is in and its templates arrived.
    static bool settled(const BulkMessageState& state)
    {
        // An empty template list reads as still loading, so this fits only channels that have
        // templates. A failed preview counts as settled too, because only the loading flag is
        // looked at.
        return !state.previewLoading() && !state.templates().isEmpty();
    }

    void switchTo(BulkMessageState& state, const QString& channel)
    {
        state.chooseChannel(channel);
        // When this wait fails, the macro leaves only this helper. The calling test runs on, so
        // the first failure reported is the one to look at.
        QTRY_VERIFY(settled(state));
    }

    void control(const QString& what, const QJsonObject& body) { m_server.control(what, body); }

    // Each entry holds one send the server took in: "raw" is the body exactly as it arrived,
    // "body" the same parsed. An answer without a "data" array gives an empty list.
    QList<QJsonObject> sends()
    {
        QList<QJsonObject> out;
        for (const QJsonValue& v : m_server.control(QStringLiteral("bulk-sends")).value("data").toArray())
            out << v.toObject();
        return out;
    }

    // An e-mail to `rows`, sent: its job is being followed.
    std::unique_ptr<BulkMessageState> sendEmail(const QList<Contact>& rows)
    {
        // The order matters: a channel switch clears the chosen sender, so the channel comes
        // first. When runTask returns, the send has been answered and the first poll is armed but
        // not yet made, which lets a test plant a delay for it.
        auto state = open(idsFilter(rows), rows);
        state->chooseChannel(QStringLiteral("email"));
        state->chooseSender(QStringLiteral("12"));
        state->setFieldText(BulkField::subject, QStringLiteral("March news"), -1, -1);
        state->setFieldText(BulkField::body, QStringLiteral("Hello {first_name}"), -1, -1);
        test::runTask(state->send());
        return state;
    }

    // Without a job the path ends in 0. Tests take the path while the state still exists, since
    // the job id goes with it.
    static QString jobPathOf(const BulkMessageState& state)
    {
        return QStringLiteral("/api/v1/email-jobs/") + QString::number(state.jobId().value_or(0));
    }

private Q_SLOTS:
    // One server start serves all tests. If it fails here, Qt Test runs none of them, and the
    // server's own error is printed as the reason.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // Runs before each data row as well as each plain test. The language is fixed because many
    // checks compare English texts word for word, and the "bulk" reset keeps a maximum, quota or
    // stuck job planted by one row from reaching the next.
    void init()
    {
        QVERIFY(test::resetAndSignIn(m_server));
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        m_clock = std::make_unique<test::FakeClock>();
        test::controlOk(m_server, QStringLiteral("bulk"), {{"reset", true}});
    }

    void selectionIsCountedLocally_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QList<qint64>>("counts");
        QTest::newRow("sms") << "sms" << QList<qint64>{5, 3, 2};
        QTest::newRow("viber") << "viber" << QList<qint64>{5, 3, 2};
        QTest::newRow("email") << "email" << QList<qint64>{5, 2, 1};
    }

    void selectionIsCountedLocally()
    {
        QFETCH(QString, channel);
        QFETCH(QList<qint64>, counts);
        const QList<Contact> rows = {person(1, "+37491000001", "Ann@Mail.am"), person(2, "+37491000001", "ann@mail.am "),
                                     person(3, " +37491000002", "no-at-sign"), person(4, ""), person(5, QString())};
        // The server would allow more; a selection keeps the default maximum.
        control(QStringLiteral("bulk"), {{"max_recipients", 800}});
        auto state = open(idsFilter(rows), rows);
        // The sheet opens on sms, so only the other two channels need a switch.
        if (channel != QLatin1String("sms"))
            switchTo(*state, channel);
        QTRY_VERIFY(settled(*state));
        QVERIFY(state->usesSelection());
        QCOMPARE(QList<qint64>({state->totalCount(), state->withAddressCount(), state->uniqueCount()}), counts);
        // Duplicates are the contacts with an address less the distinct addresses: 3 - 2 = 1 for
        // the mobile channels and 2 - 1 = 1 for e-mail.
        QCOMPARE(state->duplicateCount(), counts[1] - counts[2]);
        QCOMPARE(state->maxRecipients(), qint64(500));
        // All three preview paths are checked whatever the channel, so a count fetched for the
        // wrong channel would be caught too.
        for (const char* path : {"/api/v1/contacts/bulk-sms-preview", "/api/v1/contacts/bulk-email-preview",
                                 "/api/v1/contacts/bulk-viber-preview"})
            QVERIFY2(test::requestsTo(m_server, QLatin1String(path)).isEmpty(), path);
    }

    void contactIdsWithoutRowsNeverPreviewTheWholeList()
    {
        // The ids alone make this a selection. With no rows to count the total is 0, not 2, and
        // the state must not fall back to a server preview, whose numbers would describe other
        // people than the two chosen.
        auto state = open(parse(R"({"contact_ids":[1001,1002]})"));
        QTRY_VERIFY(settled(*state));
        QVERIFY(state->usesSelection());
        QCOMPARE(state->totalCount(), qint64(0));
        QVERIFY(!state->canSend());
        QVERIFY(test::requestsTo(m_server, QStringLiteral("/api/v1/contacts/bulk-sms-preview")).isEmpty());
    }

    void filtersArePreviewedByTheServer()
    {
        auto state = open(parse(R"({"search":"gor","cf":{"vip_level":"Gold"},"contact_ids":[],"status_id":null,
                                    "contact_type":"lead"})"));
        QTRY_VERIFY(settled(*state));
        const QList<QJsonObject> previews = test::requestsTo(m_server, QStringLiteral("/api/v1/contacts/bulk-sms-preview"));
        QCOMPARE(previews.size(), 1);
        // The nested "cf" object becomes flat keys such as cf[vip_level], while the null status_id
        // and the empty contact_ids are dropped. An empty id list also does not make it a
        // selection, which is why the server is asked here.
        QCOMPARE(previews[0].value("query").toObject(), parse(R"({"search":"gor","cf[vip_level]":"Gold","contact_type":"lead"})"));
        QVERIFY(!state->usesSelection());
        QVERIFY(state->totalCount() > 0);
        QVERIFY(state->uniqueCount() <= state->withAddressCount() && state->withAddressCount() <= state->totalCount());
        QVERIFY(state->canSend());

        switchTo(*state, QStringLiteral("email"));
        // Each channel has its own preview request, because the number of reachable contacts
        // depends on the kind of address.
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/contacts/bulk-email-preview")).size(), 1);
    }

    // Only a positive maximum from the server is taken over. Zero, a negative number and "absent"
    // all fall back to 500, the same default a selection uses.
    void previewMaximum_data()
    {
        QTest::addColumn<QJsonValue>("given");
        QTest::addColumn<qint64>("maximum");
        QTest::newRow("given") << QJsonValue(150) << qint64(150);
        QTest::newRow("zero") << QJsonValue(0) << qint64(500);
        QTest::newRow("negative") << QJsonValue(-4) << qint64(500);
        QTest::newRow("absent") << QJsonValue(QStringLiteral("absent")) << qint64(500);
    }

    void previewMaximum()
    {
        QFETCH(QJsonValue, given);
        QFETCH(qint64, maximum);
        control(QStringLiteral("bulk"), {{"max_recipients", given}});
        auto state = open(QJsonObject());
        QTRY_VERIFY(settled(*state));
        QCOMPARE(state->maxRecipients(), maximum);
        // The whole list has 185 distinct mobile numbers.
        QCOMPARE(state->uniqueCount(), qint64(185));
        // Nothing has been typed yet, and canSend() is still true when 185 fits under the maximum.
        // It speaks of the recipients only; the sender, subject and text are checked inside
        // send().
        QCOMPARE(state->canSend(), 185 <= maximum);
        QCOMPARE(state->warning().has_value(), 185 > maximum);
        // Only the row with a maximum of 150 gets here, since the other three end up at 500. That
        // is why 150 can stand in the expected text as a fixed number.
        if (185 > maximum)
            QCOMPARE(*state->warning(), QStringLiteral("Too many recipients (185): the maximum is 150 per send."));
    }

    // The server's own error text is shown when there is one. An answer that reports success but
    // has data of the wrong shape has no such text, so a general message takes its place.
    void previewFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("refused") << 500 << parse(R"({"success":false,"error":"Preview is unavailable"})")
                                 << "Preview is unavailable";
        QTest::newRow("data is a list") << 200 << parse(R"({"success":true,"data":[1,2]})")
                                        << "Error loading the recipient preview";
    }

    void previewFailure()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        QFETCH(QString, shown);
        control(QStringLiteral("fail-next"), {{"path", "/contacts/bulk-sms-preview"}, {"status", status}, {"body", answer}});
        auto state = open(QJsonObject());
        QTRY_VERIFY(!state->previewLoading());
        QCOMPARE(state->previewError().value_or(QString()), shown);
        // A failed preview leaves the number of recipients unknown, and that blocks sending just
        // as having no recipients does.
        QVERIFY(!state->canSend());
        // Another channel asks again, and succeeds.
        switchTo(*state, QStringLiteral("viber"));
        QVERIFY(!state->previewError());
        // Viber counts mobile numbers as sms does, so the two channels share the figure 185.
        QCOMPARE(state->uniqueCount(), qint64(185));
    }

    void channelSwitchForgetsSenders()
    {
        auto state = open(QJsonObject());
        switchTo(*state, QStringLiteral("viber"));
        QTRY_COMPARE(state->viberSenders().size(), 3);
        // With three entries to choose from nothing is picked in advance, unlike the single
        // account further down.
        QVERIFY(!state->viberAccountId());
        state->chooseSender(QStringLiteral("__group_company"));  // a heading: nothing happens
        QVERIFY(!state->viberAccountId());
        state->chooseSender(QStringLiteral("vb-ararat"));
        QCOMPARE(state->viberAccountId().value_or(QString()), QStringLiteral("vb-ararat"));
        QCOMPARE(state->senderValue().value_or(QString()), QStringLiteral("vb-ararat"));

        switchTo(*state, QStringLiteral("email"));
        QVERIFY(!state->viberAccountId());
        state->chooseSender(QStringLiteral("15"));
        QCOMPARE(state->emailAccountId().value_or(0), qint64(15));

        // The setting shows only when senders are loaded again. Going by way of sms makes the
        // return to e-mail a new switch, with a fresh load and nothing chosen before it.
        control(QStringLiteral("bulk"), {{"senders", "one"}});
        switchTo(*state, QStringLiteral("sms"));
        QVERIFY(!state->emailAccountId());
        QVERIFY(!state->viberAccountId());
        // A single account is taken without a click.
        switchTo(*state, QStringLiteral("email"));
        // settled() does not look at the senders, so the automatic choice, which depends on their
        // arrival, is awaited on its own.
        QTRY_COMPARE(state->emailAccountId().value_or(0), qint64(12));
        switchTo(*state, QStringLiteral("viber"));
        QTRY_COMPARE(state->viberAccountId().value_or(QString()), QStringLiteral("vb-ararat"));
    }

    void theLatestChannelWins()
    {
        // The first channel's answers come late, after those of the channel chosen since.
        QSignalSpy finished(&ApiClient::instance().network(), &QNetworkAccessManager::finished);
        // The delays have to be in place before open(), because start() sends these requests at
        // once. 600 ms is meant to bring the sms answers in after the e-mail ones.
        for (const char* path : {"/contacts/bulk-sms-preview", "/sms-templates"})
            control(QStringLiteral("delay-next"), {{"path", path}, {"ms", 600}});
        auto state = open(QJsonObject());
        state->chooseChannel(QStringLiteral("email"));
        // sms: templates, preview; campaigns; e-mail: senders, then templates, and the preview.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 6, 10000);
        // By now all six replies are in: two for sms, one for the campaigns and three for e-mail.
        // Checking earlier would prove nothing, as the late sms answers could still overwrite the
        // e-mail data afterwards.
        QCOMPARE(state->channel(), QStringLiteral("email"));
        QVERIFY(!state->previewLoading());
        QCOMPARE(state->withAddressCount(), qint64(171));  // contacts with an e-mail address, not a mobile
        QStringList ids;
        for (const QJsonObject& t : state->templates())
            ids << asString(t.value("id"));
        // Both results tell the channels apart: sms would show 185 contacts and templates 1, 2, 4,
        // 5 and 6.
        QCOMPARE(ids, QStringList({"51", "52", "53"}));
    }

    void templatesAreFilteredAndApplied()
    {
        auto state = open(QJsonObject());
        QTRY_VERIFY(settled(*state));
        QStringList ids;
        for (const QJsonObject& t : state->templates())
            ids << asString(t.value("id"));
        QCOMPARE(ids, QStringList({"1", "2", "4", "5", "6"}));  // 3 is inactive
        state->setUseTemplate(true);
        state->setFieldText(BulkField::body, QStringLiteral("typed"), 2, 2);
        // A category heading in the template list is no template. Choosing it leaves the typed
        // text alone, as a heading among the senders leaves the sender alone.
        state->chooseTemplate(QStringLiteral("__cat_Orders"));
        QCOMPARE(state->text(BulkField::body), QStringLiteral("typed"));
        state->chooseTemplate(QStringLiteral("6"));
        QCOMPARE(state->text(BulkField::body), QStringLiteral("Your delivery arrives tomorrow between 10:00 and 14:00."));
        QCOMPARE(state->field(BulkField::body).selectionStart, -1);  // a whole new text: no caret kept

        switchTo(*state, QStringLiteral("email"));
        // A template belongs to one channel, so the choice made for sms must not survive the
        // switch to e-mail.
        QVERIFY(state->templateChoice().isEmpty());
        state->chooseTemplate(QStringLiteral("51"));  // text mode, no text: the HTML as text
        QCOMPARE(state->text(BulkField::subject), QStringLiteral("Welcome to Ararat Trade, {first_name}"));
        QCOMPARE(state->text(BulkField::body),
                 QStringLiteral("Dear {first_name},\nThank you for choosing Ararat Trade. Your personal manager will "
                                "contact you shortly."));
        state->setHtmlMode(true);
        // In HTML mode the template's source goes into the html field with its tags kept, where
        // text mode stripped them. The subject is replaced as well, although the first template
        // had already filled it.
        state->chooseTemplate(QStringLiteral("52"));
        QVERIFY(state->text(BulkField::html).startsWith(QLatin1String("<h2>March news</h2>")));
        QCOMPARE(state->text(BulkField::subject), QStringLiteral("What is new in March"));
    }

    void htmlModeConversions()
    {
        auto state = open(parse(R"({"contact_ids":[1]})"), {person(1, "+37491000001", "a@b.am")});
        state->chooseChannel(QStringLiteral("email"));
        // Going to HTML trims the text, escapes it, turns line breaks into <br> and puts one <p>
        // around the whole. Without the escaping, "<you>" would be taken for a tag and vanish from
        // the mail.
        state->setFieldText(BulkField::body, QStringLiteral("  Hi <you>\nand yours "), -1, -1);
        state->setHtmlMode(true);
        QCOMPARE(state->text(BulkField::html), QStringLiteral("<p>Hi &lt;you&gt;<br>and yours</p>"));
        // Both fields hold text now: switching back overwrites neither.
        state->setFieldText(BulkField::html, QStringLiteral("<p>Changed</p>"), -1, -1);
        state->setHtmlMode(false);
        QCOMPARE(state->text(BulkField::body), QStringLiteral("  Hi <you>\nand yours "));
        // An empty text takes the source as text.
        state->setFieldText(BulkField::body, QStringLiteral(" "), -1, -1);
        // A blank text counts as empty. Switching on keeps the html field, since it already holds
        // "<p>Changed</p>"; switching off then fills the blank body with that source stripped of
        // its tags.
        state->setHtmlMode(true);
        state->setHtmlMode(false);
        QCOMPARE(state->text(BulkField::body), QStringLiteral("Changed"));

        // A formatting button in text mode: the text as HTML, the tags at its end, HTML mode on.
        state->setFieldText(BulkField::html, QString(), -1, -1);
        // The caret at 1 belongs to the plain text and has no matching place in the converted
        // source, which is why the tags land at the end and not after the "o".
        state->setFieldText(BulkField::body, QStringLiteral("one\ntwo"), 1, 1);
        state->wrapHtml(QStringLiteral("<a href=\"https://\">"), QStringLiteral("</a>"));
        QVERIFY(state->htmlMode());
        QCOMPARE(state->text(BulkField::html), QStringLiteral("<p>one<br>two</p><a href=\"https://\"></a>"));
        // The caret sits between the two tags: "<p>one<br>two</p>" has 17 characters and the
        // opening link tag 19, and 17 + 19 = 36. What is inserted next becomes the link's text.
        QCOMPARE(state->field(BulkField::html).selectionStart, 36);
        // A placeholder goes into the HTML source at its caret.
        state->insertPlaceholder(QStringLiteral("{email}"));
        QCOMPARE(state->text(BulkField::html), QStringLiteral("<p>one<br>two</p><a href=\"https://\">{email}</a>"));
        QCOMPARE(state->text(BulkField::body), QStringLiteral("one\ntwo"));
    }

    void campaignChoice()
    {
        auto state = open(QJsonObject());
        QTRY_COMPARE(state->campaigns().size(), 4);
        // There are two choices more than campaigns. The calls below use two values that name no
        // campaign: kNewCampaign and the empty string.
        QCOMPARE(state->campaignChoices().size(), 6);
        state->chooseCampaign(QStringLiteral("Black Friday"));
        QCOMPARE(state->text(BulkField::campaignName), QStringLiteral("Black Friday"));
        // Both values clear the name: kNewCampaign so that a new one can be typed, the empty
        // string so that a name typed before, here "Autumn", is not sent along after all.
        state->chooseCampaign(BulkMessageState::kNewCampaign);
        QCOMPARE(state->text(BulkField::campaignName), QString());
        state->setFieldText(BulkField::campaignName, QStringLiteral("Autumn"), 6, 6);
        state->chooseCampaign(QString());
        QCOMPARE(state->text(BulkField::campaignName), QString());
    }

    void checksBeforeSending_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");  // empty: stops silently
        QTest::newRow("nobody to send to") << "sms" << "nobody" << "No recipients. Please change the filters.";
        // send() stops without a message here. warning() is where the state reports too many
        // recipients, as previewMaximum shows.
        QTest::newRow("too many: silent") << "sms" << "too many" << QString();
        // Sender and subject are both left out, and only the sender is named. This pins the order
        // of the checks; the next row supplies the sender and so reaches the subject.
        QTest::newRow("e-mail sender before subject") << "email" << "no sender, no subject" << "Please select a sender account";
        QTest::newRow("e-mail subject") << "email" << "no subject" << "Please fill in the Subject field";
        QTest::newRow("viber sender") << "viber" << "no sender" << "Please select a sender account";
        QTest::newRow("blank sms") << "sms" << "blank body" << "Please fill in the message body";
        QTest::newRow("html of tags only") << "email" << "tags only" << "Please fill in the message body";
    }

    void checksBeforeSending()
    {
        QFETCH(QString, channel);
        QFETCH(QString, setup);
        QFETCH(QString, message);
        QList<Contact> rows = {person(1, "+37491000001", "a@b.am")};
        // The selection still holds one contact, but without a mobile number. The check goes by
        // who can be reached, not by how many are selected.
        if (setup == QLatin1String("nobody"))
            rows = {person(1, QString())};
        if (setup == QLatin1String("too many")) {
            rows.clear();
            // 501 is one above the default maximum of 500. The zero-padded index makes each number
            // distinct, for instance +37491000007 for i = 7, so duplicates do not bring the count
            // back under the limit.
            for (int i = 0; i < 501; ++i)
                rows << person(i + 1, QStringLiteral("+3749100%1").arg(i, 4, 10, QLatin1Char('0')));
        }
        auto state = open(idsFilter(rows), rows);
        state->chooseChannel(channel);
        // A selection is counted without a request, so there is nothing to wait for, even straight
        // after a channel switch.
        QVERIFY(!state->previewLoading());
        state->setFieldText(BulkField::body, setup == QLatin1String("blank body") ? QStringLiteral(" \n ") : QStringLiteral("Hi"), -1, -1);
        // Each setup leaves out just what its row is about. The viber row gets no sender, and the
        // e-mail rows get one unless the sender is the point.
        if (channel == QLatin1String("email") && setup != QLatin1String("no sender, no subject"))
            state->chooseSender(QStringLiteral("12"));
        if (setup == QLatin1String("tags only")) {
            state->setFieldText(BulkField::subject, QStringLiteral("S"), -1, -1);
            state->setHtmlMode(true);
            // Once the tags are stripped only white space is left, and that counts as no text
            // although the source itself is not empty.
            state->setFieldText(BulkField::html, QStringLiteral("<p> </p>\n<br/><div></div>"), -1, -1);
        }
        QSignalSpy messages(state.get(), &BulkMessageState::message);
        test::runTask(state->send());
        QCOMPARE(messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(messages[0][0].toString(), message);
        // A stopped send stays on the form, so the user can correct it, and nothing has reached
        // the server.
        QCOMPARE(state->phase(), BulkPhase::compose);
        QVERIFY(sends().isEmpty());
    }

    // The expected bodies are bytes, not parsed objects, because the order of the keys is part of
    // the check. A QJsonObject sorts its keys and would put "campaign_name" before "message".
    // Types count as well: the e-mail account id is a number, the viber one is text, and
    // freq_cap_days is text even when it holds a number.
    void sendBodies_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<bool>("html");
        QTest::addColumn<QByteArray>("raw");
        QTest::newRow("sms, a campaign, exclusion on")
            << "sms" << false
            << QByteArray(R"({"message":"Hello {first_name} & co","filters":{"contact_ids":[1003,1000]},)"
                          R"("campaign_name":"Spring sale 2025","exclude_received":true,"exclude_scope":"any_channel","freq_cap_days":"7"})");
        QTest::newRow("viber: the account id as text")
            << "viber" << false
            << QByteArray(R"({"viber_account_id":"vb-ararat","message":"Hello {first_name} & co","filters":{"contact_ids":[1003,1000]},)"
                          R"("campaign_name":"Spring sale 2025","exclude_received":true,"exclude_scope":"any_channel","freq_cap_days":"7"})");
        QTest::newRow("email as text: the HTML escaped")
            << "email" << false
            << QByteArray(R"({"email_account_id":12,"subject":"March news","body_html":"<p>Hello {first_name} &amp; co</p>",)"
                          R"("body_text":"Hello {first_name} & co","filters":{"contact_ids":[1003,1000]},)"
                          R"("campaign_name":"Spring sale 2025","exclude_received":true,"exclude_scope":"any_channel","freq_cap_days":"7"})");
        QTest::newRow("email as HTML: the source trimmed, its text stripped")
            << "email" << true
            << QByteArray(R"({"email_account_id":12,"subject":"March news","body_html":"<p>Hi &amp; <b>bye</b></p>",)"
                          R"("body_text":"Hi & bye","filters":{"contact_ids":[1003,1000]},)"
                          R"("campaign_name":"Spring sale 2025","exclude_received":true,"exclude_scope":"any_channel","freq_cap_days":"7"})");
    }

    void sendBodies()
    {
        QFETCH(QString, channel);
        QFETCH(bool, html);
        QFETCH(QByteArray, raw);
        const QList<Contact> rows = {person(1003, "+37495986724", "hayk.khachatryan7@outlook.com"),
                                     person(1000, "+37491729633", "gor@x.am")};
        auto state = open(idsFilter(rows), rows);
        switchTo(*state, channel);
        QTRY_COMPARE(state->campaigns().size(), 4);
        // The sender follows the channel switch, which would clear it. For sms the value 12 has no
        // effect: the expected sms body has no account key.
        state->chooseSender(channel == QLatin1String("viber") ? QStringLiteral("vb-ararat") : QStringLiteral("12"));
        // Subject, body and frequency cap carry extra white space on purpose, and the expected
        // bodies show it trimmed. The {first_name} placeholder goes out as it is, not filled in by
        // the state.
        state->setFieldText(BulkField::subject, QStringLiteral(" March news "), -1, -1);
        state->setFieldText(BulkField::body, QStringLiteral("  Hello {first_name} & co\n"), -1, -1);
        if (html) {
            // Switching on first fills the source from the body, and the next line replaces it.
            // The expected body_text "Hi & bye" therefore shows that the plain part is made from
            // the HTML source, not from the text still in the body field.
            state->setHtmlMode(true);
            state->setFieldText(BulkField::html, QStringLiteral("\n<p>Hi &amp; <b>bye</b></p>  "), -1, -1);
        }
        state->chooseCampaign(QStringLiteral("Spring sale 2025"));
        state->setExcludeReceived(true);
        state->setExcludeScope(QStringLiteral("any_channel"));
        state->setFieldText(BulkField::freqCap, QStringLiteral(" 7 "), -1, -1);
        test::runTask(state->send());
        QCOMPARE(state->phase(), BulkPhase::result);
        QVERIFY2(!state->sendError(), qPrintable(state->sendError().value_or(QString())));
        const QList<QJsonObject> received = sends();
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0].value("raw").toString().toUtf8(), raw);
    }

    void campaignKeysWithoutACampaign()
    {
        const QList<Contact> rows = {person(1000, "+37491729633")};
        auto state = open(idsFilter(rows), rows);
        state->setFieldText(BulkField::body, QStringLiteral("Hi"), -1, -1);
        state->setExcludeReceived(true);  // without a campaign it does not hold
        test::runTask(state->send());
        // value(0) gives an empty object when nothing was sent, so a failed send ends in a failed
        // comparison, not in an index out of range.
        const QJsonObject body = sends().value(0).value("body").toObject();
        // The campaign keys are sent even without a campaign, with neutral values. The exclusion
        // goes out as false although it was switched on, since there is no campaign to have
        // received.
        QCOMPARE(body.value("campaign_name"), QJsonValue(QString()));
        QCOMPARE(body.value("exclude_received"), QJsonValue(false));
        QCOMPARE(body.value("exclude_scope"), QJsonValue(QStringLiteral("same_channel")));
        QCOMPARE(body.value("freq_cap_days"), QJsonValue(QString()));
    }

    void sendOutcomes_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QList<qint64>>("figures");
        QTest::addColumn<int>("failures");
        QTest::newRow("partial with failures") << "seeded" << "Delivery partially completed" << QList<qint64>{8, 2, 10} << 2;
        // The ten contacts split into 5 sent, 2 refused by the carrier and 3 over the quota. Those
        // 3 appear in neither sent nor failed, and the server's quota message becomes the headline
        // in place of the one about partial delivery.
        QTest::newRow("quota") << "quota" << "Daily SMS limit reached" << QList<qint64>{5, 2, 10} << 2;
        QTest::newRow("nothing queued") << "nothing" << "The sending process has started" << QList<qint64>{0, 0, 0} << 0;
    }

    void sendOutcomes()
    {
        QFETCH(QString, setup);
        QFETCH(QString, headline);
        QFETCH(QList<qint64>, figures);
        QFETCH(int, failures);
        if (setup == QLatin1String("quota"))
            control(QStringLiteral("bulk"), {{"quota_rejected", 3}, {"quota_message", "Daily SMS limit reached"}});
        // "fail-next" replaces the next answer on that path with a given one, here a valid success
        // with all figures at 0. Nothing queued is still a finished send, not an error.
        if (setup == QLatin1String("nothing"))
            control(QStringLiteral("fail-next"), {{"path", "/contacts/send-bulk-sms"}, {"status", 200},
                                                 {"body", parse(R"({"success":true,"data":{"queued":0,"failed":0,"total":0}})")}});
        const QList<Contact> rows = seededSelection();
        auto state = open(idsFilter(rows), rows);
        state->setFieldText(BulkField::body, QStringLiteral("Spring sale starts today"), -1, -1);
        test::runTask(state->send());
        QCOMPARE(state->phase(), BulkPhase::result);
        const bulk::SendOutcome outcome = state->outcome();
        QCOMPARE(outcome.headline, headline);
        QCOMPARE(QList<qint64>({outcome.sent, outcome.failed, outcome.total}), figures);
        QCOMPARE(state->failures().size(), failures);
        if (failures > 0)
            QCOMPARE(state->failures()[0].value("error").toString(), QStringLiteral("Number is not in service"));
        // An sms send is complete with its answer. Only e-mail sends have a job to follow here.
        QVERIFY(!state->polling());
    }

    // A failed send: refused (nothing went out, Edit goes straight back to the form), or with no
    // word of whether the messages went out (no answer in time, an answer that is none of the
    // server's, one that cannot be read), where Edit first asks and names the history of sends.
    void sendFailures_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("failure");  // how the send fails ("": the stand-in's own refusal)
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("mayHaveGone");
        const QString unreadable =
            QStringLiteral("The server's answer to the send could not be read. Check the history of bulk sends before sending again.");
        // The leading line break sets this text below the error it is added to. On a timeout there
        // is no error line above it, so that row cuts the break off with mid(1).
        const QString mayHaveGone = QStringLiteral("\nThe messages may already have gone out. Check the history of bulk sends before sending again.");
        QTest::newRow("no right to send") << "manager@orvo.example" << "" << "You do not have permission to do this" << false;
        QTest::newRow("refused by the server") << "" << "refused" << "Queue is down" << false;
        QTest::newRow("data is a list") << "" << "list" << unreadable << true;
        QTest::newRow("failures not a list") << "" << "failures" << unreadable << true;
        QTest::newRow("an answer that is no answer") << "" << "html" << "Unexpected server response (HTTP 502)" + mayHaveGone << true;
        QTest::newRow("no answer in time") << "" << "timeout" << mayHaveGone.mid(1) << true;
    }

    void sendFailures()
    {
        QFETCH(QString, user);
        QFETCH(QString, failure);
        QFETCH(QString, shown);
        QFETCH(bool, mayHaveGone);
        // The sign-in precedes the send, so the manager's missing permission decides its outcome.
        // The default user is signed in again before the message is sent a second time.
        if (!user.isEmpty())
            QVERIFY(test::signInAt(m_server, user, QStringLiteral("manager1234")));
        const QString path = QStringLiteral("/contacts/send-bulk-sms");
        // The expected warning has to be announced before it is logged. Qt Test also fails the row
        // if the warning never comes, so this checks the logging too.
        if (failure == QLatin1String("list") || failure == QLatin1String("failures"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^orvo: bulk send answer unreadable")));
        if (failure == QLatin1String("refused"))
            control(QStringLiteral("fail-next"), {{"path", path}, {"status", 500}, {"body", parse(R"({"success":false,"error":"Queue is down"})")}});
        else if (failure == QLatin1String("list"))
            control(QStringLiteral("fail-next"), {{"path", path}, {"status", 200}, {"body", parse(R"({"success":true,"data":[1]})")}});
        else if (failure == QLatin1String("failures"))
            control(QStringLiteral("fail-next"),
                    {{"path", path}, {"status", 200}, {"body", parse(R"({"success":true,"data":{"queued":1,"failures":"none"}})")}});
        else if (failure == QLatin1String("html"))
            control(QStringLiteral("fail-next"), {{"path", path}, {"status", 502}, {"raw", "<html>Bad gateway</html>"}});
        else if (failure == QLatin1String("timeout")) {
            // The server holds its answer back until "release", so the client's 300 ms limit ends
            // the wait whatever the speed of the machine.
            control(QStringLiteral("delay-next"), {{"path", path}, {"hold", true}});
            ApiClient::instance().setTransferTimeoutForTesting(300);
        }
        QStringList asked;
        bool answer = false;
        AppPrompts prompts;
        // The prompt records its question and gives the current value of `answer`, which the test
        // changes later. Both variables are captured by reference and declared before the state,
        // so they outlive it.
        prompts.confirm = [&asked, &answer](QString, QString message, QString confirmLabel, ConfirmType) {
            asked << message + QStringLiteral(" [") + confirmLabel + QLatin1Char(']');
            return answerWith(answer);
        };
        const QList<Contact> rows = {person(1000, "+37491729633")};
        auto state = open(idsFilter(rows), rows);
        state->setPrompts(prompts);
        state->setFieldText(BulkField::body, QStringLiteral("Hi"), -1, -1);
        test::runTask(state->send());
        // The short limit was for this one send. It is raised again at once, as the client is
        // shared and the second send and later tests need the time.
        ApiClient::instance().setTransferTimeoutForTesting(60000);
        if (failure == QLatin1String("timeout"))
            m_server.control(QStringLiteral("release"));
        QCOMPARE(state->phase(), BulkPhase::result);
        QCOMPARE(state->sendError().value_or(QString()), shown);
        QCOMPARE(state->sendMayHaveGone(), mayHaveGone);
        QVERIFY(state->sendResult().isEmpty());
        if (!user.isEmpty())
            QVERIFY(test::signInAt(m_server));

        if (mayHaveGone) {
            // Edit asks first; declined, the result stays and nothing is sent.
            test::runTask(state->editAgain());
            QCOMPARE(asked, QStringList({QStringLiteral("The messages may already have gone out, and sending again may reach "
                                                         "everyone twice. Check the history of bulk sends first. Go back to the "
                                                         "message? [Edit]")}));
            QCOMPARE(state->phase(), BulkPhase::result);
            QCOMPARE(state->sendError().value_or(QString()), shown);
            // The next question is answered with yes, which lets editAgain() go back to the form.
            answer = true;
        }
        // Back to the form with the message as typed; sent again, it goes through.
        test::runTask(state->editAgain());
        // Two questions where messages may have gone out, one declined and one accepted; none
        // after a plain refusal, where a second send cannot reach anyone twice.
        QCOMPARE(asked.size(), mayHaveGone ? 2 : 0);
        QCOMPARE(state->phase(), BulkPhase::compose);
        QVERIFY(!state->sendError());
        QVERIFY(!state->sendMayHaveGone());
        QCOMPARE(state->text(BulkField::body), QStringLiteral("Hi"));
        // The planted answer applied to one request only, so this second send gets the server's
        // normal answer.
        test::runTask(state->send());
        QCOMPARE(state->phase(), BulkPhase::result);
        QVERIFY(!state->sendError());
        QCOMPARE(state->outcome().headline, QStringLiteral("The sending process has started"));
        // After a send that went out there is no way back.
        test::runTask(state->editAgain());
        QCOMPARE(state->phase(), BulkPhase::result);
        QCOMPARE(asked.size(), mayHaveGone ? 2 : 0);
    }

    void emailJobIsFollowedToItsEnd()
    {
        auto state = sendEmail({person(1001, "", "grace.morgan58@yandex.ru"), person(1002, "", "aleksey.sokolov86@yandex.ru"),
                                person(1005, "", "aleksey.morozov86@outlook.com"),
                                person(1017, "", "ekaterina.smirnova21@yahoo.com")});
        QCOMPARE(state->jobStatus(), QStringLiteral("pending"));
        QCOMPARE(state->jobTotal(), qint64(4));
        const QString jobPath = jobPathOf(*state);
        // One timer start of 2000 ms and no more: sending arms a single poll and does not ask at
        // once.
        QCOMPARE(m_clock->starts(QStringLiteral("bulk-job-poll")), QList<int>({2000}));
        QVERIFY(test::requestsTo(m_server, jobPath).isEmpty());  // the first poll comes 2 s later

        m_clock->advance(2000);
        QTRY_COMPARE(state->jobStatus(), QStringLiteral("processing"));
        // Advancing the clock while no poll is armed would fire nothing. The next poll is armed
        // only after the answer has been dealt with, so the test waits for it before moving on.
        QTRY_VERIFY(m_clock->pending(QStringLiteral("bulk-job-poll")));
        m_clock->advance(2000);
        QTRY_COMPARE(state->jobStatus(), QStringLiteral("partial"));
        QCOMPARE(state->jobSent(), qint64(2));
        QCOMPARE(state->jobFailed(), qint64(2));
        // The failed recipients come from a second request made once the job has ended, so they
        // arrive after the status and need a wait of their own.
        QTRY_COMPARE(state->failures().size(), 2);
        // The address stands under "mobile" although this is an e-mail, so the failure list has
        // the same shape for each channel.
        QCOMPARE(state->failures()[0].value("mobile").toString(), QStringLiteral("aleksey.morozov86@outlook.com"));
        QCOMPARE(state->failures()[0].value("name").toString(), QStringLiteral("Алексей Морозов"));
        QCOMPARE(state->failures()[0].value("error").toString(), QStringLiteral("Mailbox does not exist"));

        // Ended: no more polls, and the failures were read once.
        QVERIFY(!state->polling());
        // 60 seconds would be enough for 30 more polls; the request count stays at the two made
        // before the end.
        m_clock->advance(60000);
        QCOMPARE(test::requestsTo(m_server, jobPath).size(), 2);
        const QList<QJsonObject> reads = test::requestsTo(m_server, jobPath + QStringLiteral("/recipients"));
        QCOMPARE(reads.size(), 1);
        QCOMPARE(reads[0].value("query").toObject(), parse(R"({"status":"failed","limit":"100"})"));
        QCOMPARE(state->outcome().headline, QStringLiteral("Delivery partially completed"));
    }

    void slowJobPollsNeverOverlap()
    {
        auto state = sendEmail({person(1001, "", "grace.morgan58@yandex.ru")});
        const QString jobPath = jobPathOf(*state);
        control(QStringLiteral("delay-next"), {{"path", jobPath}, {"ms", 700}});
        m_clock->advance(2000);
        // polling() stays true while a request is out, even though no timer is armed at that
        // moment.
        QVERIFY(state->polling());
        // While the first poll is out, time goes on and nothing else is asked.
        for (int i = 0; i < 5; ++i)
            m_clock->advance(2000);
        // A new poll is armed only by the answer to the last one. The five steps of 2 s therefore
        // find nothing to fire, and slow answers cannot pile up requests.
        QVERIFY(!m_clock->pending(QStringLiteral("bulk-job-poll")));
        QCOMPARE(state->pollCount(), 1);
        QTRY_COMPARE(state->jobStatus(), QStringLiteral("processing"));
        QCOMPARE(test::requestsTo(m_server, jobPath).size(), 1);
        // Answered: the next poll is armed 2 s on.
        qint64 remaining = 0;
        QVERIFY(m_clock->pending(QStringLiteral("bulk-job-poll"), &remaining));
        // The wait starts afresh from the answer. The 10 s that went by on the clock are not made
        // up for, so the full 2000 ms remain.
        QCOMPARE(remaining, qint64(2000));
    }

    void jobGivesUpAfter150Polls()
    {
        control(QStringLiteral("bulk"), {{"email_job", "stuck"}});
        auto state = sendEmail({person(1001, "", "grace.morgan58@yandex.ru")});
        // 150 polls, one every 2 s, make 300 s or five minutes of following by the clock. Each
        // round waits for the real answer, or the next step would have no timer to fire.
        for (int poll = 1; poll <= 150; ++poll) {
            m_clock->advance(2000);
            QCOMPARE(state->pollCount(), poll);
            // The next poll is armed once this one has answered.
            QTRY_VERIFY(m_clock->pending(QStringLiteral("bulk-job-poll")));
        }
        QCOMPARE(state->jobStatus(), QStringLiteral("processing"));
        m_clock->advance(2000);
        // The step after the 150th poll gives up without another request, so the status changes
        // during advance() and needs no wait. "timeout" is the state's own word; the server's last
        // one was "processing", and the headline accordingly says the job is still running.
        QCOMPARE(state->jobStatus(), QStringLiteral("timeout"));
        QVERIFY(!state->polling());
        QCOMPARE(state->outcome().headline, QStringLiteral("Still running — you may close this window"));
        const QString jobPath = jobPathOf(*state);
        QCOMPARE(test::requestsTo(m_server, jobPath).size(), 150);
    }

    void closingDuringAPollIsHarmless()
    {
        auto state = sendEmail({person(1001, "", "grace.morgan58@yandex.ru")});
        const QString jobPath = jobPathOf(*state);
        control(QStringLiteral("delay-next"), {{"path", jobPath}, {"ms", 300}});
        QSignalSpy finished(&ApiClient::instance().network(), &QNetworkAccessManager::finished);
        m_clock->advance(2000);
        state.reset();  // the sheet closes while the poll is out
        // Destroying the state leaves no poll timer behind, so later clock steps cannot call into
        // an object that is gone.
        QVERIFY(!m_clock->pending(QStringLiteral("bulk-job-poll")));
        QTRY_COMPARE(finished.size(), 1);  // its answer lands on nothing
        m_clock->advance(10000);
        // The one request is the poll that was out when the sheet closed; ten more seconds on the
        // clock add none.
        QCOMPARE(test::requestsTo(m_server, jobPath).size(), 1);
    }
};

// The test class with its Q_OBJECT is defined in this .cpp, so the generated moc code is included
// below, after the full class definition it depends on.
QTEST_MAIN(BulkMessageStateTest)
#include "test_bulk_message_state.moc"
