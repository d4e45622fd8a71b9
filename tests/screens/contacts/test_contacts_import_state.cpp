// The CSV import page's state: processing selects the valid rows, "Mark all" both ways, edits,
// the import body and its order, a refusal keeping rows and selection, and the sample file.

#include "app_fixture.h"
#include "task_runner.h"

#include "screens/contacts/contacts_import_csv_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace orvo;

namespace {

// Drives the state of the CSV import directly, with no page widget. A test hands the state a file
// with pickFile and then calls process, which fills the rows and the selection. The selection is a
// list of row indexes in the order they were chosen, and several checks turn on that order. Where
// rows are sent, importSelected runs to its end against the test server the class shares. The last
// two tests need no state: they work on the bytes of contactsSampleCsv, and one reads them back
// with readContactCsv.
CustomFieldDef def(const char* name, const char* label, const char* type, QStringList options = {})
{
    CustomFieldDef d = CustomFieldDef::fromJson({{"field_name", name}, {"field_label", label}, {"field_type", type}});
    d.options = std::move(options);
    return d;
}

// Rows: 0 valid, 1 mobile only, 2 valid, 3 nothing but a last name.
const QByteArray kFile = "First,Last,Email,Mobile,Visits\n"
                         "Ani,P,ani@example.am,,3\n"
                         ",,,+37491000000,\n"
                         "Aram,,,,x\n"
                         ",Sargsyan,,,\n";

}  // namespace

class ContactsImportStateTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    // If the server does not start, Qt Test runs none of the tests and shows the server's error
    // text as the reason.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    // Qt Test calls this before each test, and a failure here skips that test's body.
    void init() { QVERIFY(test::resetAndSignIn(m_server)); }

    void processingSelectsTheValidRows()
    {
        ContactsImportCsvState state(QStringLiteral("lead"));
        // With no file, and then with a file of no bytes, there is nothing to process; a file that
        // holds only a header gives a different result, checked further down.
        QCOMPARE(state.process(), ContactsImportCsvState::ProcessResult::nothing);
        state.pickFile({QStringLiteral("empty.csv"), {}});
        QCOMPARE(state.process(), ContactsImportCsvState::ProcessResult::nothing);
        state.setDefinitions({def("visits", "Visits", "number")});
        state.pickFile({QStringLiteral("people.csv"), kFile});
        QCOMPARE(state.process(), ContactsImportCsvState::ProcessResult::read);
        QCOMPARE(state.rows().size(), 4);
        // The numbers are indexes into rows(), not line numbers of the file. Row 1 has only a
        // mobile and row 3 only a last name, so both are listed but neither is selected.
        QCOMPARE(state.selected(), (QList<int>{0, 2}));
        QCOMPARE(state.rows().at(0).customFields.value("visits").toInteger(), 3);
        QVERIFY(!state.rows().at(2).customFields.contains("visits"));  // "x" is no number
        QVERIFY(!state.processing());

        // A file with a header alone keeps the rows read before.
        state.toggleRow(0);
        state.pickFile({QStringLiteral("header.csv"), "First,Email\n"});
        // Picking a file drops the rows at once, before process runs, so the list never shows rows
        // of one file under the name of another.
        QVERIFY(state.rows().isEmpty());
        QCOMPARE(state.process(), ContactsImportCsvState::ProcessResult::empty);
        state.pickFile({QStringLiteral("people.csv"), kFile});
        state.process();
        // A header of question marks raises the encoding warning, which gives clearFile something
        // to take back besides the file, rows and selection.
        state.pickFile({QStringLiteral("header.csv"), "????\n"});
        state.process();
        QVERIFY(state.encodingWarning());
        state.clearFile();
        QVERIFY(!state.file() && state.rows().isEmpty() && state.selected().isEmpty() && !state.encodingWarning());
    }

    void markAllAndToggles()
    {
        ContactsImportCsvState state(QStringLiteral("lead"));
        state.pickFile({QStringLiteral("people.csv"), kFile});
        state.process();
        state.toggleRow(1);  // invalid: not offered
        QCOMPARE(state.selected(), (QList<int>{0, 2}));
        state.toggleAll();  // all valid selected: cleared
        QVERIFY(state.selected().isEmpty());
        state.toggleRow(2);
        state.toggleAll();  // one missing: added at the end
        // The order is that of choosing: row 2 was already in, so row 0 follows it although it
        // stands first in the file.
        QCOMPARE(state.selected(), (QList<int>{2, 0}));
        state.toggleRow(2);
        QCOMPARE(state.selected(), QList<int>{0});

        // With no valid row at all, "all valid rows are selected" and "none is" are both true, so
        // toggleAll has to leave the selection empty.
        ContactsImportCsvState invalidOnly(QStringLiteral("lead"));
        invalidOnly.pickFile({QStringLiteral("mobiles.csv"), "Mobile\n+37491000000\n"});
        invalidOnly.process();
        invalidOnly.toggleAll();
        QVERIFY(invalidOnly.selected().isEmpty());
    }

    void anEditThatValidatesSelectsLast()
    {
        ContactsImportCsvState state(QStringLiteral("lead"));
        state.setDefinitions({def("visits", "Visits", "number"), def("score", "Score", "decimal"),
                              def("tags", "Tags", "multiselect"), def("vip", "VIP", "checkbox")});
        // Four definitions are known but two are offered for editing. The edit below fills the
        // number and the decimal one.
        QCOMPARE(state.editableDefinitions().size(), 2);
        state.pickFile({QStringLiteral("people.csv"), kFile});
        state.process();
        ImportRowEdit edit;
        edit.email = QStringLiteral("  new@example.am ");
        // Spaces and hyphens are dropped and the leading plus is kept, giving +37491000000.
        edit.mobile = QStringLiteral("+374 91 00-00-00");
        edit.phone = QStringLiteral("1.2E+10");  // no exponent step in the editor
        // The number field takes whole numbers only, so 12.5 is left out of the row rather than
        // rounded. The decimal field accepts 2.5 once its spaces are trimmed.
        edit.custom = {{"visits", "12.5"}, {"score", " 2.5 "}};
        state.applyEdit(1, edit);
        // Row 1 had only a mobile and was not selected. The email makes it valid, and it joins at
        // the end instead of between 0 and 2.
        QCOMPARE(state.selected(), (QList<int>{0, 2, 1}));
        const ImportRow& row = state.rows().at(1);
        QCOMPARE(row.email, QStringLiteral("new@example.am"));
        QCOMPARE(row.mobile, QStringLiteral("+37491000000"));
        // Only the digits of "1.2E+10" remain: 1, 2, 1 and 0. The plus goes too, as it is not the
        // first character.
        QCOMPARE(row.phone, QStringLiteral("1210"));
        QVERIFY(!row.customFields.contains("visits"));
        QCOMPARE(row.customFields.value("score").toDouble(), 2.5);

        // An edit already selected keeps its place; one that empties a row drops it.
        ImportRowEdit keep;
        keep.firstName = QStringLiteral("Ani");
        keep.custom = {{"visits", "4"}};
        state.applyEdit(0, keep);
        QCOMPARE(state.selected(), (QList<int>{0, 2, 1}));
        QCOMPARE(state.rows().at(0).customFields.value("visits").toInteger(), 4);
        // A default edit blanks the fields of row 2, which leaves it invalid. The others keep
        // their order, so {0, 2, 1} becomes {0, 1}.
        state.applyEdit(2, ImportRowEdit{});
        QCOMPARE(state.selected(), (QList<int>{0, 1}));
        // Definition 1 is the decimal "score"; its stored number turns back into the text an
        // editor would show.
        QCOMPARE(ContactsImportCsvState::editText(state.rows().at(1), state.definitions().at(1)), QStringLiteral("2.5"));
    }

    void importSendsEveryKeyInSelectionOrder()
    {
        ContactsImportCsvState state(QStringLiteral("customer"));
        state.pickFile({QStringLiteral("people.csv"), kFile});
        state.process();
        // Processing had selected both valid rows, so this clears them. Choosing 2 and then 0
        // reverses the file's order, which is how the checks below can tell selection order from
        // row order.
        state.toggleAll();
        state.toggleRow(2);
        state.toggleRow(0);
        const std::optional<ImportOutcome> outcome = test::runTask(state.importSelected());
        QVERIFY(outcome);
        QVERIFY(outcome->imported);
        QVERIFY(!outcome->message.isEmpty());
        const QList<QJsonObject> sent = test::requestsTo(m_server, QStringLiteral("/api/v1/contacts/bulk"));
        QCOMPARE(sent.size(), 1);
        const QJsonArray contacts = sent.first().value("body").toObject().value("contacts").toArray();
        QCOMPARE(contacts.size(), 2);
        QCOMPARE(contacts.at(0).toObject().value("first_name").toString(), QStringLiteral("Aram"));
        QCOMPARE(contacts.at(1).toObject().value("first_name").toString(), QStringLiteral("Ani"));
        // Aram's row has hardly more than a first name, yet its object must hold all ten keys.
        QStringList keys = contacts.at(0).toObject().keys();
        keys.sort();
        QCOMPARE(keys, (QStringList{"contact_company_name", "contact_type", "custom_fields", "email", "first_name",
                                    "job_title", "last_name", "mobile", "notes", "phone"}));
        // toString() also gives an empty string for a missing key, so it is the key list above
        // that proves the email was sent.
        QCOMPARE(contacts.at(0).toObject().value("email").toString(), QString());
        QVERIFY(contacts.at(0).toObject().value("custom_fields").isObject());
        QCOMPARE(contacts.at(0).toObject().value("contact_type").toString(), QStringLiteral("customer"));
    }

    void aRefusalKeepsRowsAndSelection()
    {
        // Signs in again over the account init() used, this time as a viewer, whom the server
        // refuses the import.
        QVERIFY(test::resetAndSignIn(m_server, QStringLiteral("viewer@orvo.example"), QStringLiteral("viewer1234")));
        ContactsImportCsvState state(QStringLiteral("lead"));
        state.pickFile({QStringLiteral("people.csv"), kFile});
        state.process();
        const std::optional<ImportOutcome> outcome = test::runTask(state.importSelected());
        QVERIFY(outcome);
        QVERIFY(!outcome->imported);
        QCOMPARE(outcome->message, QStringLiteral("You do not have permission to do this"));
        // The flag has to drop after a refusal as well, or the state would look busy for good
        // while the rows wait for another try.
        QVERIFY(!state.importing());
        QCOMPARE(state.rows().size(), 4);
        QCOMPARE(state.selected(), (QList<int>{0, 2}));
    }

    void sampleBytes()
    {
        // The field type picks the sample value: a select takes its first option, a multiselect
        // its first two joined by a bar, and gps a coordinate pair. A select without options gets
        // the same filler word as a text field.
        const QList<CustomFieldDef> defs{def("lang", "Language", "select", {"Armenian", "English"}),
                                         def("tags", "Tags", "multiselect", {"a", "b", "c"}),
                                         def("where", "Where", "gps"), def("note", "Note \"x\"", "text"),
                                         def("empty", "Empty", "select")};
        // The file opens with the UTF-8 byte order mark. Every cell is quoted, a quote inside a
        // cell is doubled, and no line break follows the last row.
        const QByteArray expected =
            "\xEF\xBB\xBF"
            "\"Անուն\",\"Ազգանուն\",\"Էլ․ փոստ\",\"Հեռախոս\",\"Բջջային\",\"Կազմակերպություն\",\"Պաշտոն\",\"Նշումներ\","
            "\"Language\",\"Tags\",\"Where\",\"Note \"\"x\"\"\",\"Empty\"\n"
            "\"Արամ\",\"Պետրոսյան\",\"aram.petrosyan@example.com\",\"+37410123456\",\"+37491123456\",\"Ararat Trade\","
            "\"Sales manager\",\"Met at the trade fair\",\"Armenian\",\"a|b\",\"40.1811,44.5136\",\"Orinakner\",\"Orinakner\"\n"
            "\"Lilit\",\"Hakobyan\",\"lilit.hakobyan@example.com\",\"+37410654321\",\"+37477654321\",\"Yerevan Soft\","
            "\"Director\",\"\",\"Armenian\",\"a|b\",\"40.1811,44.5136\",\"Orinakner\",\"Orinakner\"";
        QCOMPARE(contactsSampleCsv(defs), expected);
    }

    void theSampleReadsBackAsTwoValidRows()
    {
        const QList<CustomFieldDef> defs{def("visits", "Visits", "number"), def("vip", "VIP", "checkbox"),
                                         def("where", "Where", "gps"), def("day", "Day", "date")};
        // The same definitions go to the writer and the reader, so the headings written are the
        // ones looked up. The reader also has to get past the byte order mark before the first
        // heading.
        const ContactCsvReading reading = readContactCsv(contactsSampleCsv(defs), defs);
        QCOMPARE(reading.rows.size(), 2);
        for (const ImportRow& row : reading.rows) {
            QVERIFY(row.isValid());
            // QJsonObject keeps its keys sorted, so the compact text is stable and can be compared
            // whole: a value of the wrong type, such as "42" for 42, would show.
            QCOMPARE(QString::fromUtf8(QJsonDocument(row.customFields).toJson(QJsonDocument::Compact)),
                     QStringLiteral(R"({"day":"2025-12-31","vip":true,"visits":42,"where":{"lat":40.1811,"lng":44.5136}})"));
        }
        QCOMPARE(reading.rows.at(0).lastName, QStringLiteral("Պետրոսյան"));
        QCOMPARE(reading.rows.at(0).phone, QStringLiteral("+37410123456"));
        QCOMPARE(reading.rows.at(1).notes, QString());
    }
};

// The class has Q_OBJECT in a .cpp, so the .moc made from this source has to be included after it.
QTEST_MAIN(ContactsImportStateTest)
#include "test_contacts_import_state.moc"
