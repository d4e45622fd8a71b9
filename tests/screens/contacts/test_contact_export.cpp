// The CSV export of a contact list's rows: the file's bytes (header in the current language, the
// fields, quoting and the spreadsheet formula rule) and the save with its three outcomes.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "task_runner.h"

#include "i18n/l10n.h"
#include "platform/platform.h"
#include "models/contacts.h"
#include "screens/contacts/contact_export.h"
#include "widgets/views/snack_bar.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvo;

namespace {

// Rows are built through Contact::fromJson, so absent and null fields reach the export the way
// they would from an answer.
Contact contact(const char* json)
{
    return Contact::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

using test::snackText;

// The UTF-8 byte order mark. Spreadsheets use it to recognise the encoding, without which Armenian
// and Russian letters could be garbled.
const QByteArray kBom("\xEF\xBB\xBF");
// Header cells are quoted like the data cells. There is no line end here; the tests add it where
// they join lines.
const QByteArray kEnglishHeader("\"First name\",\"Last name\",\"Mobile\",\"Phone\",\"Email\",\"Company\",\"Type\",\"Status\"");

}  // namespace

// The fakes stand in for the platform services, so a test can choose what the save dialog answers
// and read how it was called.
class ContactExportTest : public QObject {
    Q_OBJECT
    test::Fakes m_fakes;

private Q_SLOTS:
    void init()
    {
        // Fresh fakes for each test and data row let the dialog counts start from zero.
        m_fakes = test::resetApp();
        // Set after the reset, because the expected header, type names and snack texts are
        // English.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    }

    // The language reaches the cells as well as the header: the type is translated, hence the
    // third column.
    void headerIsInTheCurrentLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("lead");
        QTest::newRow("en") << "en" << QString::fromUtf8(kEnglishHeader) << "Lead";
        QTest::newRow("ru") << "ru" << "\"Имя\",\"Фамилия\",\"Мобильный\",\"Телефон\",\"Эл. почта\",\"Компания\",\"Тип\",\"Статус\""
                            << "Лид";
        QTest::newRow("hy") << "hy"
                            << "\"Անուն\",\"Ազգանուն\",\"Բջջային\",\"Հեռախոս\",\"Էլ. փոստ\",\"Ընկերություն\",\"Տեսակ\",\"Կարգավիճակ\""
                            << "Լիդ";
    }

    void headerIsInTheCurrentLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, header);
        QFETCH(QString, lead);
        test::runTask(i18n::L10n::instance().setLanguage(language));
        const QByteArray bytes = contactsExportCsv({contact(R"({"id":1,"first_name":"A","contact_type":"lead"})")});
        QVERIFY(bytes.startsWith(kBom));
        // The mark is checked as raw bytes and cut off before decoding, so the header text starts
        // at its first quote.
        const QStringList lines = QString::fromUtf8(bytes.mid(kBom.size())).split(QLatin1Char('\n'));
        // One header and one row. A line end after the row would add a third, empty element.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), header);
        QCOMPARE(lines.at(1), QStringLiteral("\"A\",\"\",\"\",\"\",\"\",\"\",\"%1\",\"\"").arg(lead));
    }

    void fileBytes_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QByteArray>("line");
        // The comma in "Ararat, LLC" doesn't split the cell, because every cell is quoted. The
        // leading plus of the mobile number stays as it is.
        QTest::newRow("every field") << R"({"id":1,"first_name":"Anna","last_name":"Petrosyan","mobile":"+37499123456",
                "phone":"010123456","email":"anna@example.com","contact_company_name":"Ararat, LLC",
                "contact_type":"customer","status_name":"Active"})"
                                     << QByteArray(R"("Anna","Petrosyan","+37499123456","010123456","anna@example.com","Ararat, LLC","Customer","Active")");
        QTest::newRow("absent values are empty") << R"({"id":2,"contact_type":"lead"})"
                                                 << QByteArray(R"("","","","","","","Lead","")");
        QTest::newRow("null values are empty") << R"({"id":3,"first_name":"Bo","mobile":null,"status_name":null,"contact_type":"lead"})"
                                               << QByteArray(R"("Bo","","","","","","Lead","")");
        // Inside a quoted cell a quote is written twice: Ann "Jr" becomes "Ann ""Jr""", where the
        // last of the three closing quotes ends the cell.
        QTest::newRow("a quote is doubled") << "{\"id\":4,\"first_name\":\"Ann \\\"Jr\\\"\",\"contact_type\":\"lead\"}"
                                            << QByteArray(R"("Ann ""Jr""","","","","","","Lead","")");
        // The JSON escape turns into a real line break, and the expected bytes hold one too. One
        // row can therefore span two lines of the file, and counting lines doesn't count contacts.
        QTest::newRow("a line break stays inside the field") << R"({"id":5,"first_name":"Two\nLines","contact_type":"lead"})"
                                                             << QByteArray("\"Two\nLines\",\"\",\"\",\"\",\"\",\"\",\"Lead\",\"\"");
        QTest::newRow("any other type is a customer") << R"({"id":6,"first_name":"X","contact_type":"partner"})"
                                                      << QByteArray(R"("X","","","","","","Customer","")");
        // A cell that starts with =, -, @ or + gets an apostrophe in front, so a spreadsheet shows
        // it as text instead of calculating it. The first name needs both rules: the apostrophe,
        // and doubled quotes around x.
        QTest::newRow("formulas are neutralised") << "{\"id\":7,\"first_name\":\"=HYPERLINK(\\\"x\\\")\",\"last_name\":\"-Smith\","
                                                     "\"email\":\"@cmd\",\"contact_company_name\":\"+Corp\",\"contact_type\":\"lead\"}"
                                                  << QByteArray("\"'=HYPERLINK(\"\"x\"\")\",\"'-Smith\",\"\",\"\",\"'@cmd\",\"'+Corp\",\"Lead\",\"\"");
        // These cells begin with the same signs but read as numbers or phones, so they get no
        // apostrophe: "-5" stays while "-Smith" above is changed.
        QTest::newRow("phones and numbers stay") << R"({"id":8,"first_name":"-5","mobile":"+374 (99) 12-34-56","phone":"-1","contact_type":"lead"})"
                                                 << QByteArray(R"("-5","","+374 (99) 12-34-56","-1","","","Lead","")");
    }

    void fileBytes()
    {
        QFETCH(QString, row);
        QFETCH(QByteArray, line);
        const QByteArray bytes = contactsExportCsv({contact(row.toUtf8().constData())});
        // The whole file is compared, so a stray byte before, between or after the lines fails the
        // row.
        QCOMPARE(bytes, kBom + kEnglishHeader + '\n' + line);
    }

    void rowsKeepTheirOrderWithNoLineEndAfterTheLast()
    {
        // B with id 2 comes before A with id 1, so sorting by either name or id would be noticed.
        const QByteArray bytes = contactsExportCsv({contact(R"({"id":2,"first_name":"B"})"), contact(R"({"id":1,"first_name":"A"})")});
        // Lines are parted by a bare line feed, without a carriage return, on every platform.
        QVERIFY(!bytes.contains('\r'));
        QVERIFY(!bytes.endsWith('\n'));
        const QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(1).startsWith("\"B\""));
        QVERIFY(lines.at(2).startsWith("\"A\""));
    }

    void nothingToExportOpensNoDialog()
    {
        auto window = test::makeWindow();
        // The empty list is answered before the dialog opens, so the user isn't asked to name a
        // file that would have no rows.
        test::runTask(exportContactsCsv(window.get(), {}));
        QCOMPARE(m_fakes.fileDialogs->opened, 0);
        QCOMPARE(snackText(window.get()), QStringLiteral("Nothing to export"));
    }

    void saveOutcomes_data()
    {
        QTest::addColumn<QString>("target");  // under a fresh folder; "" cancels the dialog
        QTest::addColumn<QString>("snack");
        QTest::addColumn<bool>("written");
        QTest::newRow("saved") << "contacts.csv" << "Exported" << true;
        // Cancelling is not a failure: no message appears and nothing is written.
        QTest::newRow("cancelled") << "" << "" << false;
        // The folder in this path doesn't exist, so the file can't be opened for writing, although
        // the dialog returned a name.
        QTest::newRow("write fails") << "missing-folder/contacts.csv" << "Error" << false;
    }

    void saveOutcomes()
    {
        QFETCH(QString, target);
        QFETCH(QString, snack);
        QFETCH(bool, written);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A null string is how the fake dialog reports a cancel. Other targets lie in the
        // temporary folder, which is removed with `dir` when the row ends.
        m_fakes.fileDialogs->nextSave = target.isEmpty() ? QString() : dir.filePath(target);
        auto window = test::makeWindow();
        const QList<Contact> rows{contact(R"({"id":1,"first_name":"Anna","contact_type":"lead"})")};
        test::runTask(exportContactsCsv(window.get(), rows));
        QCOMPARE(m_fakes.fileDialogs->opened, 1);
        QCOMPARE(m_fakes.fileDialogs->lastSuggestedName, QStringLiteral("contacts_export.csv"));
        QCOMPARE(m_fakes.fileDialogs->lastSaveTitle, QStringLiteral("Export"));
        QCOMPARE(m_fakes.fileDialogs->lastSaveFilters, QStringList{QStringLiteral("CSV (*.csv)")});
        QCOMPARE(snackText(window.get()), snack);
        QFile file(dir.filePath(target));
        // With an empty target the path is the temporary folder itself, which does exist, so that
        // case is ruled out before asking for the file.
        QCOMPARE(!target.isEmpty() && file.exists(), written);
        if (written) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The saved file holds exactly the bytes the CSV function returns, with no line-end
            // conversion on the way to disk.
            QCOMPARE(file.readAll(), contactsExportCsv(rows));
        }
    }

    void noSaveDialogIsAnError()
    {
        // With no dialog service registered the export can't ask for a path. It must report an
        // error, not crash or end silently as a cancel does.
        platform::Registry::registerFileDialogs(nullptr);
        auto window = test::makeWindow();
        test::runTask(exportContactsCsv(window.get(), {contact(R"({"id":1,"first_name":"Anna"})")}));
        QCOMPARE(snackText(window.get()), QStringLiteral("Error"));
    }
};

QTEST_MAIN(ContactExportTest)
#include "test_contact_export.moc"
