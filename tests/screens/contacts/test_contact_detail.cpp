// The lead detail: what it makes of the contact's tags, custom values, details and interactions,
// its load (failures, bad answers, overlapping loads), the actions each right offers, and on
// screen the conversion, the delete question and the empty details.

#include "contact_fixture.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/contacts/contact_detail_screen.h"
#include "screens/contacts/contact_detail_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/chip.h"
#include "widgets/views/snack_bar.h"

#include "dialog_probe.h"

#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

using namespace orvo;

namespace {

// Text that doesn't parse, or whose root is not an object, becomes an empty QJsonObject. A typo in
// a row's JSON therefore doesn't stop the test here: it reads as an answer without fields.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Wraps `data` in the success envelope. It takes a QJsonValue, not an object, so a test can also
// send a well-formed answer whose data has the wrong type.
QJsonObject answerWith(const QJsonValue& data)
{
    return {{QStringLiteral("success"), true}, {QStringLiteral("data"), data}};
}

// Waits for a ping the stand-in answers after `ms`: every answer due before it has arrived.
void passAnswersDueWithin(test::DevServer& server, int ms)
{
    // The delay is planted for the ping's path before the ping goes out, so it is the ping that is
    // held for `ms`.
    test::controlOk(server, QStringLiteral("delay-next"), {{QStringLiteral("ms"), ms}, {QStringLiteral("path"), QStringLiteral("/app/ping")}});
    // With the ping answered, one more round of events lets handlers queued by the earlier answers
    // run before the caller checks.
    test::runTask(ApiClient::instance().get(QStringLiteral("/app/ping")));
    QCoreApplication::processEvents();
}

// The detail open over `window`, once its load ended.
ContactDetailScreen* openedDetail(QWidget* window)
{
    // A null result skips the wait and goes back as it is, so callers check the pointer before
    // they use it.
    ContactDetailScreen* screen = test::openedScreen<ContactDetailScreen>(window);
    // On failure QTRY_VERIFY leaves with a bare `return;`, which a function returning a pointer
    // can't contain, hence the lambda. A timeout marks the test as failed but leaves only the
    // lambda, and the screen is still returned.
    if (screen)
        [&] { QTRY_VERIFY(!screen->state()->loading()); }();
    return screen;
}

}  // namespace

class ContactDetailTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    // Runs once before the tests. If the server doesn't start, QtTest runs none of them, and the
    // server's own error text is the message.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    // Runs before each data row as well as each plain test, so a row can count requests from zero.
    // English is needed because the tests compare visible texts.
    void init() { QVERIFY(test::resetInEnglish(m_server)); }

    // Tags may come as a JSON list or as text that holds one, and both forms must read the same.
    // The number 7 inside the text becomes the tag "7". Other shapes give an empty list, not an
    // error.
    void tags_data()
    {
        QTest::addColumn<QJsonObject>("raw");
        QTest::addColumn<QStringList>("tags");
        QTest::newRow("JSON text") << object("{\"tags\":\"[\\\"vip\\\", 7]\"}") << QStringList{"vip", "7"};
        QTest::newRow("list") << object("{\"tags\":[\"b2b\"]}") << QStringList{"b2b"};
        // The text is `["vip"` without its closing bracket. The whole value is dropped: the
        // readable "vip" is not rescued.
        QTest::newRow("broken text") << object("{\"tags\":\"[\\\"vip\\\"\"}") << QStringList{};
        QTest::newRow("empty text") << object("{\"tags\":\"\"}") << QStringList{};
        QTest::newRow("empty list") << object("{\"tags\":[]}") << QStringList{};
        QTest::newRow("object") << object("{\"tags\":{\"a\":1}}") << QStringList{};
        QTest::newRow("absent") << QJsonObject() << QStringList{};
    }

    void tags()
    {
        QFETCH(QJsonObject, raw);
        QTEST(contactTags(raw), "tags");
    }

    // Custom fields have the same two forms as tags, but hold an object. Values come back as
    // display text: 5 as "5", true as "Yes", null as a dash.
    void customValues_data()
    {
        QTest::addColumn<QJsonObject>("raw");
        QTest::addColumn<QStringList>("rows");
        // The input order is vip, limit, note, while the expected rows are in key order: limit,
        // note, vip.
        QTest::newRow("object, null shows a dash") << object("{\"custom_fields\":{\"vip\":\"Gold\",\"limit\":5,\"note\":null}}")
                                                   << QStringList{"limit=5", "note=—", "vip=Gold"};
        QTest::newRow("JSON text") << object("{\"custom_fields\":\"{\\\"vip\\\":true}\"}") << QStringList{"vip=Yes"};
        QTest::newRow("empty object") << object("{\"custom_fields\":{}}") << QStringList{};
        QTest::newRow("broken text") << object("{\"custom_fields\":\"{vip\"}") << QStringList{};
        QTest::newRow("list") << object("{\"custom_fields\":[1]}") << QStringList{};
    }

    void customValues()
    {
        QFETCH(QJsonObject, raw);
        QStringList rows;
        // Each pair is flattened to "key=value", so one list comparison covers keys, values and
        // order together.
        for (const auto& [key, value] : contactCustomValues(raw))
            rows.append(key + QLatin1Char('=') + value);
        QTEST(rows, "rows");
    }

    void infoRows()
    {
        // An email of two spaces counts as absent, just like the empty notes, and the id alone
        // makes no row.
        const Contact empty = Contact::fromJson(object("{\"id\":3,\"email\":\"  \",\"notes\":\"\"}"));
        QVERIFY(contactInfoRows(empty).isEmpty());
        const Contact some = Contact::fromJson(object("{\"id\":3,\"mobile\":\"+37499000111\",\"city\":\"Gyumri\",\"notes\":\"Call\"}"));
        // The rows carry translation keys, not translated labels, so this comparison doesn't
        // depend on the language. It also fixes the order: mobile, city, notes.
        QStringList labels;
        for (const ContactInfoRow& row : contactInfoRows(some))
            labels.append(row.labelKey + QLatin1Char('=') + row.value);
        QCOMPARE(labels, (QStringList{"contacts.mobile=+37499000111", "contacts.city=Gyumri", "contacts.notes=Call"}));
    }

    // The title falls back from subject to type to channel and ends at a dash. Type and channel
    // get a capital letter: "call" becomes "Call". In the first row both summary and content are
    // present and the summary wins; the next row shows content used when there is no summary.
    void interactionLines_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("subject") << object("{\"subject\":\"Price\",\"type_name\":\"call\",\"summary\":\"S\",\"content\":\"C\"}")
                                 << QStringLiteral("Price") << QStringLiteral("S");
        QTest::newRow("type when the subject is empty") << object("{\"subject\":\"\",\"type_name\":\"call\",\"content\":\"C\"}")
                                                        << QStringLiteral("Call") << QStringLiteral("C");
        QTest::newRow("channel") << object("{\"channel\":\"viber\"}") << QStringLiteral("Viber") << QString();
        QTest::newRow("nothing") << object("{}") << QStringLiteral("—") << QString();
    }

    void interactionLines()
    {
        QFETCH(QJsonObject, json);
        const Interaction interaction = Interaction::fromJson(json);
        QTEST(interactionTitle(interaction), "title");
        // Takes the text before the first line break. An empty subtitle gives an empty string
        // here, which is what the rows without text expect.
        QTEST(interactionSubtitle(interaction).section(QLatin1Char('\n'), 0, 0), "firstLine");
        QJsonObject dated = json;
        // The same interaction with a date gains a line. "S" becomes "S" plus a date line, so two;
        // with no text the date stands alone, so one.
        dated.insert(QStringLiteral("created_at"), QStringLiteral("2025-03-01T10:15:00Z"));
        const QString subtitle = interactionSubtitle(Interaction::fromJson(dated));
        QCOMPARE(subtitle.split(QLatin1Char('\n')).size(), interactionSubtitle(interaction).isEmpty() ? 1 : 2);
    }

    void loadsTheContactAndItsInteractions()
    {
        const Contact lead = test::firstContact(QStringLiteral("contact_type=lead&limit=1"));
        ContactDetailState state(lead.id);
        // The state counts as loading from its construction, before load() is called, so a screen
        // has no moment with neither a spinner nor content.
        QVERIFY(state.loading());
        test::runTask(state.load());
        QVERIFY(!state.loading());
        QVERIFY(!state.error());
        QCOMPARE(state.contact()->id, lead.id);
        QCOMPARE(state.interactions().size(), int(lead.id % 4));
    }

    void badAnswersShowTheErrorView_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Contact not found")}}
                                 << 404 << QStringLiteral("Contact not found");
        // The request itself succeeds with status 200, but the data can't be read as a contact.
        // There is no server message to show, so the general "Error" text stands in, as it does
        // when data is absent.
        QTest::newRow("data not an object") << answerWith(QJsonArray{1}) << 200 << QStringLiteral("Error");
        QTest::newRow("no data") << QJsonObject{{QStringLiteral("success"), true}} << 200 << QStringLiteral("Error");
    }

    void badAnswersShowTheErrorView()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(int, status);
        QFETCH(QString, error);
        // The planted answer serves one request only. The first load gets it, and the retry below
        // then receives the stored contact 1000.
        test::plantAnswer(m_server, QStringLiteral("/contacts/1000"), answer, status);
        auto window = test::makeWindow({1100, 800});
        // The task is kept but not run to its end, because the test works with the detail while it
        // is open.
        auto task = openContactDetail(window.get(), 1000);
        ContactDetailScreen* screen = openedDetail(window.get());
        QVERIFY(screen);
        // The error is checked in the state and again in the label, so a right state with a stale
        // view would still fail.
        QCOMPARE(screen->state()->error(), std::optional<QString>(error));
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("errorText"))->text(), error);
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("retry")), Qt::LeftButton);
        // The click only starts the new load, so its result has to be waited for. The header's
        // name is polled too, since it follows the state.
        QTRY_VERIFY(screen->state()->contact().has_value());
        QVERIFY(!screen->state()->error());
        QTRY_COMPARE(screen->findChild<QLabel*>(QStringLiteral("name"))->text(), screen->state()->contact()->fullName());
    }

    void aSlowLoadOvertakenByRetryIsNotApplied()
    {
        // The first load is held; the stand-in hands its planted answer to the request that
        // comes in meanwhile (the retry), and the held one gets the stored contact later.
        test::controlOk(m_server, QStringLiteral("delay-next"), {{QStringLiteral("ms"), 400}, {QStringLiteral("path"), QStringLiteral("/contacts/1000")}});
        ContactDetailState state(1000);
        // spawn() starts the load without waiting for it, which leaves this first request open
        // while the test goes on.
        spawn(state.load());
        QTRY_COMPARE(test::sent(m_server, QStringLiteral("GET"), QStringLiteral("/contacts/1000")).size(), 1);
        test::plantAnswer(m_server, QStringLiteral("/contacts/1000"), answerWith(object("{\"id\":1000,\"first_name\":\"Latest\"}")));
        test::runTask(state.load());
        QCOMPARE(state.contact()->firstName, QStringLiteral("Latest"));
        // The held answer is due after 400 ms and this ping after 800, so the old answer has
        // surely arrived. Without the wait the next checks could pass before it had a chance to
        // overwrite "Latest".
        passAnswersDueWithin(m_server, 800);
        // Still two requests: the late answer was dropped without starting another load.
        QCOMPARE(test::sent(m_server, QStringLiteral("GET"), QStringLiteral("/contacts/1000")).size(), 2);
        QCOMPARE(state.contact()->firstName, QStringLiteral("Latest"));
        QVERIFY(!state.loading());
    }

    // Conversion has its own right: the second user may convert a lead but neither edit nor delete
    // it.
    void actionsFollowTheRights_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<bool>("remove");
        QTest::newRow("every right") << test::kDemoEmail << test::kDemoPassword << true << true << true;
        QTest::newRow("leads.edit only") << QStringLiteral("leadedit@orvo.example") << QStringLiteral("leadedit1234") << false << true << false;
        QTest::newRow("no edit right") << QStringLiteral("archiveview@orvo.example") << QStringLiteral("archiveview1234") << false << false << false;
    }

    void actionsFollowTheRights()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        // Resets again with the row's user, replacing the session that init() made with the
        // default one.
        QVERIFY(test::resetInEnglish(m_server, email, password));
        const Contact lead = test::firstContact(QStringLiteral("contact_type=lead&limit=1"));
        ContactDetailState state(lead.id);
        // Whether a contact can be converted depends on its type, so the answer is no until a load
        // has brought one, even for a user with every right.
        QVERIFY(!state.canConvert());  // nothing loaded yet
        test::runTask(state.load());
        QTEST(state.canEdit(), "edit");
        QTEST(state.canConvert(), "convert");
        QTEST(state.canDelete(), "remove");
        // A customer is already converted, so the action is refused whatever rights the row's user
        // has.
        const Contact customer = test::firstContact(QStringLiteral("contact_type=customer&limit=1"));
        ContactDetailState other(customer.id);
        test::runTask(other.load());
        QVERIFY(!other.canConvert());
    }

    void convertingShowsTheCustomer()
    {
        const Contact lead = test::firstContact(QStringLiteral("contact_type=lead&limit=1"));
        auto window = test::makeWindow({1100, 800});
        auto task = openContactDetail(window.get(), lead.id);
        ContactDetailScreen* screen = openedDetail(window.get());
        QVERIFY(screen);
        QCOMPARE(screen->findChild<Chip*>(QStringLiteral("typeChip"))->text(), QStringLiteral("Lead"));
        QAction* convert = screen->actionsMenu()->findChild<QAction*>(QStringLiteral("convert"));
        QVERIFY(convert);
        convert->trigger();
        // The header is built again after the reload: the chip may be gone for a moment.
        QTRY_VERIFY([screen] {
            // The chip is looked up again at each poll. A pointer kept from before the reload
            // could belong to a header that has since been destroyed.
            auto* chip = screen->findChild<Chip*>(QStringLiteral("typeChip"));
            return chip && chip->text() == QStringLiteral("Customer");
        }());
        // The menu is fetched anew, since its actions follow the contact now loaded, and a
        // customer has nothing to convert.
        QVERIFY(!screen->actionsMenu()->findChild<QAction*>(QStringLiteral("convert")));
        const QList<QJsonObject> posts = test::sent(m_server, QStringLiteral("POST"), QStringLiteral("/contacts/%1/convert").arg(lead.id));
        QCOMPARE(posts.size(), 1);
        // The conversion is sent without a body. A recorded null and a missing field both count as
        // none.
        QVERIFY(posts.first().value(QStringLiteral("body")).isNull() || posts.first().value(QStringLiteral("body")).isUndefined());
        QTRY_COMPARE(SnackBarHost::of(window.get())->text(), QStringLiteral("Converted to customer"));
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }

    void deleteAsksFirst()
    {
        QFETCH(bool, confirm);
        const Contact lead = test::firstContact(QStringLiteral("contact_type=lead&limit=1"));
        auto window = test::makeWindow({1100, 800});
        auto task = openContactDetail(window.get(), lead.id);
        ContactDetailScreen* screen = openedDetail(window.get());
        QVERIFY(screen);
        screen->actionsMenu()->findChild<QAction*>(QStringLiteral("delete"))->trigger();
        QPushButton* answer = nullptr;
        const QString label = confirm ? QStringLiteral("Delete") : QStringLiteral("Cancel");
        // The assignment inside the condition is intended: each poll looks for the button again,
        // and `answer` keeps the one found for the click below.
        QTRY_VERIFY((answer = test::dialogButton(window.get(), label)));
        QVERIFY(ModalLayer::topmost(window.get())->findChild<QLabel*>() != nullptr);
        QTest::mouseClick(answer, Qt::LeftButton);
        if (confirm) {
            // The task ends when the detail closes. Running it to its end therefore waits for the
            // deletion and also proves that the screen went away.
            test::runTask(std::move(task));  // the detail closed itself
            QCOMPARE(test::sent(m_server, QStringLiteral("DELETE"), QStringLiteral("/contacts/%1").arg(lead.id)).size(), 1);
        } else {
            // After Cancel the question is gone and the topmost layer holds the same detail again,
            // not a new one.
            QTRY_COMPARE(ModalLayer::topmost(window.get())->findChild<ContactDetailScreen*>(), screen);
            passAnswersDueWithin(m_server, 50);
            QVERIFY(test::sent(m_server, QStringLiteral("DELETE"), QStringLiteral("/contacts/%1").arg(lead.id)).isEmpty());
        }
    }

    void anEmptyContactSaysSo()
    {
        // The contact has a type and unreadable tags but no name or details. The name falls back
        // to "Contact #1000", and the broken tags leave no tag row instead of an error.
        test::plantAnswer(m_server, QStringLiteral("/contacts/1000"), answerWith(object("{\"id\":1000,\"contact_type\":\"lead\",\"tags\":\"[oops\"}")));
        auto window = test::makeWindow({1100, 800});
        auto task = openContactDetail(window.get(), 1000);
        ContactDetailScreen* screen = openedDetail(window.get());
        QVERIFY(screen);
        QVERIFY(screen->findChild<QLabel*>(QStringLiteral("noDetails")));
        QVERIFY(screen->findChild<QLabel*>(QStringLiteral("noInteractions")));
        QVERIFY(!screen->findChild<QWidget*>(QStringLiteral("tags")));
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("name"))->text(), QStringLiteral("Contact #1000"));
    }
};

// Supplies main() with the application object that the widgets need. The .moc file must be
// included below because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(ContactDetailTest)
#include "test_contact_detail.moc"
