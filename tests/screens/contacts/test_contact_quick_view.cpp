// The quick view of one contact: the sections it makes of a contact's map (fallback texts, the
// type, the consents, the notes only with notes), its load with the fall-back to the row, and on
// screen the title, "Open profile", Escape and a list page closed during the load.

#include "contact_fixture.h"

#include "i18n/i18n.h"
#include "screens/contacts/contact_quick_view.h"
#include "widgets/dialogs/modal_layer.h"

#include "dialog_probe.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace orvo;

namespace {

// The first tests call contactQuickViewSections() directly and read the returned headings and
// rows; the later ones open the view over a window and read its labels. showContactQuickView()
// takes a list row, asks the server for the full contact, then opens the view, and its task ends
// with true only for "Open profile" in the cases tested here. On-screen tests therefore wait with
// openedQuickView() before reading, close the layer, and await the task last. The row built by
// listRow() differs from the server's data, which shows where a displayed value came from.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The value shown beside `label` in the sections; empty when no row has that label.
QString valueOf(const QList<QuickViewSection>& sections, const QString& label)
{
    for (const QuickViewSection& section : sections) {
        for (const auto& [name, value] : section.rows) {
            // The first row with the label wins, whichever section it is in.
            if (name == label)
                return value;
        }
    }
    // An empty result differs from the "—" shown for an absent value, so a row that is missing
    // altogether fails the comparison.
    return {};
}

QStringList headings(const QList<QuickViewSection>& sections)
{
    QStringList found;
    for (const QuickViewSection& section : sections)
        found.append(section.heading);
    return found;
}

// These sections appear in this order even for an empty map; only the notes section depends on the
// data.
const QStringList kFourHeadings{QStringLiteral("Personal information"), QStringLiteral("Company information"),
                                QStringLiteral("Additional info"), QStringLiteral("Consents")};

// The value labels of the quick view open over `window`, in order.
QStringList shownValues(QWidget* window)
{
    QStringList texts;
    ModalLayer* layer = ModalLayer::topmost(window);
    // With no dialog open the list is empty, and first() on it would be invalid. Callers make sure
    // that the view is open before they take a value.
    if (!layer)
        return texts;
    for (QLabel* label : layer->findChildren<QLabel*>(QStringLiteral("quickViewValue")))
        texts.append(label->text());
    return texts;
}

// The quick view over `window`, once it is open.
QWidget* openedQuickView(QWidget* window)
{
    QWidget* view = nullptr;
    // QTRY_VERIFY contains a plain return, which does not compile in a function that returns a
    // value, so it sits in a lambda. On a timeout the failure is recorded and null is returned,
    // which the caller's QVERIFY then stops on.
    [&] { QTRY_VERIFY((view = test::inDialog<QWidget>(window, "contactQuickView"))); }();
    return view;
}

// A row as the list holds it: only what the list's answer carries.
Contact listRow(qint64 id)
{
    // The row has no last contact, score, consents or notes, so those parts of the view show their
    // fallbacks when only the row is available.
    return Contact::fromJson(QJsonObject{{QStringLiteral("id"), id},
                                         {QStringLiteral("first_name"), QStringLiteral("Row")},
                                         {QStringLiteral("last_name"), QStringLiteral("Only")},
                                         {QStringLiteral("email"), QStringLiteral("row@example.com")},
                                         {QStringLiteral("contact_type"), QStringLiteral("lead")}});
}

}  // namespace

// The server lives as long as the test object, and init resets it before every data row, so an
// answer planted for one row does not serve the next.
class ContactQuickViewTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { QVERIFY(test::resetInEnglish(m_server)); }

    void values_data()
    {
        QTest::addColumn<QJsonObject>("map");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        const QJsonObject empty;
        // Absent and empty text look the same to the user: both show the dash.
        QTest::newRow("absent text") << empty << "Email" << "—";
        QTest::newRow("empty text") << object(R"({"email":""})") << "Email" << "—";
        QTest::newRow("text") << object(R"({"contact_company_name":"Ararat"})") << "Company" << "Ararat";
        // Values need not have the expected JSON type: a phone stored as a number is shown as
        // text, and a score stored as text is shown like a number.
        QTest::newRow("number as text") << object(R"({"phone":10123456})") << "Phone" << "10123456";
        QTest::newRow("no lead score") << empty << "Lead score" << "0";
        QTest::newRow("lead score as text") << object(R"({"lead_score":"42"})") << "Lead score" << "42";
        QTest::newRow("never contacted") << empty << "Last contacted" << "Never";
        // A date that cannot be read is treated like none at all, which means "Never" here but the
        // dash for the creation date.
        QTest::newRow("unreadable last contact") << object(R"({"last_contacted_at":"soon"})") << "Last contacted" << "Never";
        // The time of day is dropped from the display, and a plain date without a time, as in the
        // "created" row, is accepted too.
        QTest::newRow("last contacted") << object(R"({"last_contacted_at":"2025-03-05T10:00:00"})") << "Last contacted"
                                        << "Mar 5, 2025";
        QTest::newRow("no creation date") << empty << "Created" << "—";
        QTest::newRow("unreadable creation date") << object(R"({"created_at":"n/a"})") << "Created" << "—";
        QTest::newRow("created") << object(R"({"created_at":"2024-11-30"})") << "Created" << "Nov 30, 2024";
        QTest::newRow("customer") << object(R"({"contact_type":"customer"})") << "Type" << "Customer";
        // The comparison is case-sensitive: only the exact word "customer" gives "Customer", and
        // anything else, even "Customer" itself, is shown as a lead.
        QTest::newRow("other type is a lead") << object(R"({"contact_type":"Customer"})") << "Type" << "Lead";
        QTest::newRow("no type is a lead") << empty << "Type" << "Lead";
        // A consent counts as given for the number 1 and for the text "true"; 0 and a missing key
        // both read "No".
        QTest::newRow("consent 1") << object(R"({"email_consent":1})") << "Email consent" << "Yes";
        QTest::newRow("consent text") << object(R"({"sms_consent":"true"})") << "SMS consent" << "Yes";
        QTest::newRow("consent 0") << object(R"({"phone_consent":0})") << "Phone consent" << "No";
        QTest::newRow("no consent") << empty << "Email consent" << "No";
    }

    void values()
    {
        QFETCH(QJsonObject, map);
        QFETCH(QString, label);
        QTEST(valueOf(contactQuickViewSections(map), label), "value");
    }

    void notesOnlyWithNotes_data()
    {
        QTest::addColumn<QJsonObject>("map");
        QTest::addColumn<bool>("shown");
        QTest::newRow("absent") << QJsonObject() << false;
        // Absent, null and empty notes must all leave the section out, so that no heading stands
        // over nothing.
        QTest::newRow("null") << object(R"({"notes":null})") << false;
        QTest::newRow("empty") << object(R"({"notes":""})") << false;
        QTest::newRow("text") << object(R"({"notes":"Call after 5"})") << true;
    }

    void notesOnlyWithNotes()
    {
        QFETCH(QJsonObject, map);
        QFETCH(bool, shown);
        const QList<QuickViewSection> sections = contactQuickViewSections(map);
        QStringList expected = kFourHeadings;
        if (shown)
            expected.append(QStringLiteral("Notes"));
        // The whole list is compared, so an extra, missing or moved heading fails too.
        QCOMPARE(headings(sections), expected);
        // The notes come last. The extra parentheses keep the commas of the type and its braces
        // from being read as separate macro arguments.
        if (shown)
            QCOMPARE(sections.last().rows, (QList<std::pair<QString, QString>>{{QStringLiteral("Notes"), QStringLiteral("Call after 5")}}));
    }

    void showsTheDetailAnswer()
    {
        // A stored contact with an e-mail, seen by the list as a row without one.
        const QJsonObject page = test::runTask(ApiClient::instance().get(QStringLiteral("/contacts?limit=50")));
        Contact stored;
        for (const QJsonValue& row : page.value(QStringLiteral("data")).toArray()) {
            stored = Contact::fromJson(row.toObject());
            // The loop stops at the first contact with an e-mail. If none has one, `stored` ends
            // as the last row and the check after the loop fails, before the value is
            // dereferenced.
            if (stored.email)
                break;
        }
        QVERIFY(stored.email.has_value());
        auto window = test::makeWindow();
        // The row carries only the id of the stored contact and has an e-mail of its own, so the
        // stored e-mail on screen can only come from the detail answer.
        auto task = showContactQuickView(window.get(), listRow(stored.id));
        QVERIFY(openedQuickView(window.get()));
        // The view opens after a single detail request; there is no second one for the same
        // contact.
        QCOMPARE(test::sent(m_server, QStringLiteral("GET"), QStringLiteral("/contacts/%1").arg(stored.id)).size(), 1);
        QCOMPARE(shownValues(window.get()).first(), *stored.email);
        // The title is the row's name, whatever the detail says.
        QCOMPARE(test::inDialog<QLabel>(window.get(), "quickViewTitle")->text(), QStringLiteral("Row Only"));
        ModalLayer::topmost(window.get())->closeWithoutValue();
        // Closing without a value reads as false, the same result as Escape gives.
        QCOMPARE(test::runTask(std::move(task)), false);
    }

    void aFailedLoadFallsBackToTheRow_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QJsonObject>("answer");  // planted for /contacts/1000; empty: none
        QTest::addColumn<int>("status");
        // Nothing is planted for this id, so the server's own answer for an unknown contact is
        // used and the status column has no effect.
        QTest::newRow("unknown contact") << qint64(987654) << QJsonObject() << 0;
        QTest::newRow("server error") << qint64(1000) << QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Boom")}}
                                      << 500;
        // The request succeeds with status 200, but an array is no contact. Success alone is not
        // enough: `data` must be a map.
        QTest::newRow("data not a map") << qint64(1000) << QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), QJsonArray{1}}}
                                        << 200;
        QTest::newRow("no data") << qint64(1000) << QJsonObject{{QStringLiteral("success"), true}} << 200;
    }

    void aFailedLoadFallsBackToTheRow()
    {
        QFETCH(qint64, id);
        QFETCH(QJsonObject, answer);
        QFETCH(int, status);
        if (!answer.isEmpty())
            test::plantAnswer(m_server, QStringLiteral("/contacts/%1").arg(id), answer, status);
        auto window = test::makeWindow();
        auto task = showContactQuickView(window.get(), listRow(id));
        QVERIFY(openedQuickView(window.get()));
        QCOMPARE(test::sent(m_server, QStringLiteral("GET"), QStringLiteral("/contacts/%1").arg(id)).size(), 1);
        const QStringList values = shownValues(window.get());
        // The first value is the row's own e-mail, so the view was filled from the row and not
        // left blank.
        QCOMPARE(values.first(), QStringLiteral("row@example.com"));
        // The row has no last contact date, so its map goes through the same fallback texts as a
        // detail answer.
        QVERIFY(values.contains(QStringLiteral("Never")));
        // The failed load stays silent: the user sees the row's data and no error label.
        QVERIFY(!test::inDialog<QLabel>(window.get(), "errorText"));
        ModalLayer::topmost(window.get())->closeWithoutValue();
        QCOMPARE(test::runTask(std::move(task)), false);
    }

    void openProfileAnswersTrue()
    {
        auto window = test::makeWindow();
        auto task = showContactQuickView(window.get(), listRow(1000));
        QVERIFY(openedQuickView(window.get()));
        auto* open = test::inDialog<QPushButton>(window.get(), "quickViewOpenProfile");
        QVERIFY(open);
        QCOMPARE(open->text(), QStringLiteral("Open profile"));
        // The button must be reachable with the Tab key, not only with the mouse.
        QVERIFY(open->focusPolicy() & Qt::TabFocus);
        QTest::mouseClick(open, Qt::LeftButton);
        // The view only reports the choice as true and closes itself; opening the profile is left
        // to whoever awaits the task.
        QCOMPARE(test::runTask(std::move(task)), true);
        QVERIFY(!ModalLayer::topmost(window.get()));
    }

    void escapeClosesWithoutOpening()
    {
        auto window = test::makeWindow();
        auto task = showContactQuickView(window.get(), listRow(1000));
        QWidget* view = openedQuickView(window.get());
        QVERIFY(view);
        // The key goes to the layer itself, so the test does not depend on which widget inside it
        // has the focus.
        QTest::keyClick(ModalLayer::topmost(window.get()), Qt::Key_Escape);
        QCOMPARE(test::runTask(std::move(task)), false);
        QVERIFY(!ModalLayer::topmost(window.get()));
    }

    void namesAndValuesArePlainText()
    {
        // The detail answer carries markup in its first and last displayed values, the e-mail and
        // the notes.
        const QJsonObject answer{{QStringLiteral("success"), true},
                                 {QStringLiteral("data"), object(R"({"id":1000,"email":"<b>bold</b>","notes":"<i>x</i>"})")}};
        test::plantAnswer(m_server, QStringLiteral("/contacts/1000"), answer);
        Contact row = listRow(1000);
        // The title is made from the row and not from the detail answer, so its markup has to be
        // put here.
        row.firstName = QStringLiteral("<b>Ann</b>");
        auto window = test::makeWindow();
        auto task = showContactQuickView(window.get(), row);
        QVERIFY(openedQuickView(window.get()));
        auto* title = test::inDialog<QLabel>(window.get(), "quickViewTitle");
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QCOMPARE(title->text(), QStringLiteral("<b>Ann</b> Only"));
        ModalLayer* layer = ModalLayer::topmost(window.get());
        // text() returns the tags whatever the format is, so the format check is what proves that
        // they are shown as typed and not rendered.
        for (QLabel* label : layer->findChildren<QLabel*>(QStringLiteral("quickViewValue")))
            QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(shownValues(window.get()).first(), QStringLiteral("<b>bold</b>"));
        QCOMPARE(shownValues(window.get()).last(), QStringLiteral("<i>x</i>"));
        layer->closeWithoutValue();
        test::runTask(std::move(task));
    }

    void aPageClosedDuringTheLoadOpensNothing()
    {
        // The delay holds the detail answer back so that the page can be destroyed while the load
        // is still under way.
        test::controlOk(m_server, QStringLiteral("delay-next"), {{QStringLiteral("ms"), 300}, {QStringLiteral("path"), QStringLiteral("/contacts/1000")}});
        auto window = test::makeWindow();
        // The page is a child of the window. Deleting it early takes it out of the window's
        // children, so it is not deleted twice.
        auto page = std::make_unique<QWidget>(window.get());
        auto task = showContactQuickView(page.get(), listRow(1000));
        // Waiting for the logged request makes sure that the load has really begun before the page
        // goes.
        QTRY_COMPARE(test::sent(m_server, QStringLiteral("GET"), QStringLiteral("/contacts/1000")).size(), 1);
        page.reset();
        // The task must still come to an end with false, otherwise its caller would wait for ever.
        QCOMPARE(test::runTask(std::move(task)), false);
        // The window outlives the page, so it can still be asked whether a dialog was opened over
        // it.
        QVERIFY(!ModalLayer::topmost(window.get()));
    }
};

QTEST_MAIN(ContactQuickViewTest)
#include "test_contact_quick_view.moc"
