// The CSV import page against the stand-in: picking and processing a file, the row editor, the
// import closing the pushed page with true, a refusal keeping everything, and the sample file
// saved or, when it cannot be, shown as text.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "platform/platform.h"
#include "screens/contacts/contacts_import_csv_screen.h"
#include "screens/contacts/contacts_import_csv_state.h"
#include "screens/shell/pushed_pages.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/responsive_table.h"
#include "widgets/views/snack_bar.h"

#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

using namespace orvo;

namespace {

// Three rows that read differently: row 0 has a name and an e-mail, row 1 only a mobile, row 2 a
// first name and question marks for the last. The tests expect 0 and 2 to be selected at once, 1
// to be refused, and the encoding banner to show.
const QByteArray kFile = "First,Last,Email,Mobile\n"
                         "Ani,P,ani.import@example.am,\n"
                         ",,,+37491000000\n"
                         "Aram,???,,\n";

}  // namespace

// Each test opens the page with openPage, feeds it a file through pickAndProcess, and then acts on
// its buttons as a user would. Results are read from three places: the screen's state, the
// requests the server has recorded, and m_result, which the waiting coroutine sets when the page
// closes.
class ContactsImportPageTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Looked up again after each sign-in that resets the app, since a pointer from before the
    // reset may no longer be the one in use.
    test::Fakes m_fakes;
    QTemporaryDir m_dir;
    std::unique_ptr<QWidget> m_window;
    // Empty for as long as the page is open, so an empty value also proves that the page has not
    // closed.
    std::optional<bool> m_result;

    // Pushes the page over a fresh window and gives its screen.
    ContactsImportCsvScreen* openPage(const QString& type = QStringLiteral("lead"))
    {
        m_window = test::makeWindow({1200, 800});
        m_result.reset();
        // The lambda captures nothing and takes everything as parameters. Parameters are copied
        // into the coroutine's frame, while captures would die with the lambda object, which is
        // gone while the page is still open.
        spawn([](ContactsImportPageTest* self, QWidget* window, QString contactType) -> QCoro::Task<> {
            QCoro::Task<bool> shown = openContactsImportCsv(window, contactType);
            self->m_result = co_await std::move(shown);
        }(this, m_window.get(), type));
        // Looked up without waiting, so the page has to be in the window by the time the coroutine
        // first suspends; otherwise this gives null.
        auto* screen = m_window->findChild<ContactsImportCsvScreen*>();
        return screen;
    }

    // Every call overwrites the same people.csv. A short write counts as a failure and gives an
    // empty path. The file is closed on return, which flushes it before the page reads it.
    QString writeFile(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("people.csv"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }

    // Gives false if the file is not taken within five seconds or if it yields no rows. The rows
    // are checked straight after the second click, so this relies on processing being finished
    // inside the click.
    bool pickAndProcess(ContactsImportCsvScreen* screen, const QByteArray& bytes)
    {
        // The answer must be in place before the click that asks for a file.
        m_fakes.fileDialogs->nextOpen = {writeFile(bytes)};
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("dropZone")), Qt::LeftButton);
        if (!QTest::qWaitFor([screen] { return screen->state()->file().has_value(); }, 5000))
            return false;
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("processFile")), Qt::LeftButton);
        return !screen->state()->rows().isEmpty();
    }

private Q_SLOTS:
    // The server is started once for all tests. If this fails, QtTest runs none of them.
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        QVERIFY(m_dir.isValid());
    }
    void init()
    {
        QVERIFY(test::resetAndSignIn(m_server));
        m_fakes = test::Fakes{};
        // Gives null if the registry does not hold the fake, and the check below then stops the
        // test before a real file dialog could open and block it.
        m_fakes.fileDialogs = dynamic_cast<test::FakeFileDialogs*>(platform::Registry::fileDialogs());
        QVERIFY(m_fakes.fileDialogs);
    }
    // Runs after failed tests too, so no page outlives its test into the next sign-in.
    void cleanup() { m_window.reset(); }

    void processesAFileAndImportsTheSelection()
    {
        ContactsImportCsvScreen* screen = openPage(QStringLiteral("customer"));
        QVERIFY(screen);
        QVERIFY(!screen->findChild<QWidget*>(QStringLiteral("resultsCard"))->isVisible());
        QVERIFY(pickAndProcess(screen, kFile));
        QCOMPARE(screen->state()->selected(), (QList<int>{0, 2}));
        QVERIFY(screen->findChild<QWidget*>(QStringLiteral("resultsCard"))->isVisible());
        QVERIFY(screen->findChild<QWidget*>(QStringLiteral("encodingBanner"))->isVisible());
        // The refused row is still listed; it just cannot be selected.
        QCOMPARE(screen->table()->rows().size(), 3);
        QVERIFY(!screen->table()->model()->isRowSelectable(1));

        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("importSelected")), Qt::LeftButton);
        QPushButton* confirm = nullptr;
        // The dialog may come up after the click, so the lookup is repeated until it gives a
        // button. The extra parentheses mark the assignment as intended.
        QTRY_VERIFY((confirm = test::dialogButton(m_window.get(), i18n::tr(QStringLiteral("importcsv.confirmOk")))));
        confirm->click();
        QTRY_VERIFY(m_result.has_value());
        QCOMPARE(*m_result, true);
        const QList<QJsonObject> sent = test::requestsTo(m_server, QStringLiteral("/api/v1/contacts/bulk"));
        QCOMPARE(sent.size(), 1);
        // Two contacts out of three rows: only the selection is sent.
        QCOMPARE(sent.first().value("body").toObject().value("contacts").toArray().size(), 2);
    }

    void aRefusalKeepsThePage()
    {
        // Replaces the sign-in made by init with a viewer, whose import the server refuses.
        QVERIFY(test::resetAndSignIn(m_server, QStringLiteral("viewer@orvo.example"), QStringLiteral("viewer1234")));
        m_fakes.fileDialogs = dynamic_cast<test::FakeFileDialogs*>(platform::Registry::fileDialogs());
        ContactsImportCsvScreen* screen = openPage();
        QVERIFY(pickAndProcess(screen, kFile));
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("importSelected")), Qt::LeftButton);
        QPushButton* confirm = nullptr;
        QTRY_VERIFY((confirm = test::dialogButton(m_window.get(), i18n::tr(QStringLiteral("importcsv.confirmOk")))));
        confirm->click();
        QTRY_COMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/contacts/bulk")).size(), 1);
        // This wait has to come after the one for the request: importing() is also false before
        // the import starts, so checking it first could pass too early.
        QTRY_VERIFY(!screen->state()->importing());
        QVERIFY(!m_result.has_value());
        QCOMPARE(screen->state()->rows().size(), 3);
        QCOMPARE(screen->state()->selected(), (QList<int>{0, 2}));
        QVERIFY(screen->findChild<QPushButton*>(QStringLiteral("importSelected"))->isEnabled());
    }

    // Reading a file can fail (memory, a broken file): the failure's text goes to the snack bar
    // and the rows and selection read before stay.
    void aReadingFailureIsShownAndKeepsTheRows()
    {
        ContactsImportCsvScreen* screen = openPage();
        QVERIFY(pickAndProcess(screen, kFile));
        // Takes row 0 out of the selection, which leaves it different from what a fresh reading
        // selects. If the failed reading selected rows anew, the comparison below would show it.
        screen->state()->toggleRow(0);
        const QList<int> selected = screen->state()->selected();
        screen->state()->setReader([](const QByteArray&, const QList<CustomFieldDef>&) -> ContactCsvReading {
            throw std::runtime_error("Not enough memory to read the file");
        });
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("processFile")), Qt::LeftButton);
        QTRY_COMPARE(SnackBarHost::of(m_window.get())->text(), QStringLiteral("Not enough memory to read the file"));
        QVERIFY(SnackBarHost::of(m_window.get())->isShowing());
        QVERIFY(!screen->state()->processing());
        QCOMPARE(screen->state()->rows().size(), 3);
        QCOMPARE(screen->state()->selected(), selected);
        QVERIFY(screen->findChild<QPushButton*>(QStringLiteral("processFile"))->isEnabled());
    }

    void theRowEditorValidatesAndSelects()
    {
        ContactsImportCsvScreen* screen = openPage();
        QVERIFY(pickAndProcess(screen, kFile));
        // The editor is a coroutine that waits for its dialog, so it is spawned and the test goes
        // on to fill in the fields.
        spawn(screen->editRow(1));
        QLineEdit* email = nullptr;
        QTRY_VERIFY((email = test::inDialog<QLineEdit>(m_window.get(), "email")));
        QCOMPARE(test::inDialog<QLineEdit>(m_window.get(), "mobile")->text(), QStringLiteral("+37491000000"));
        email->setText(QStringLiteral("mobile.only@example.am"));
        test::inDialog<QPushButton>(m_window.get(), "save")->click();
        // The e-mail makes row 1 valid, and saving selects it. It is added at the end, {0, 2, 1},
        // as the selection is not sorted by row.
        QTRY_COMPARE(screen->state()->selected(), (QList<int>{0, 2, 1}));
        QVERIFY(screen->table()->model()->isRowSelectable(1));

        // Closed without saving: nothing changes.
        spawn(screen->editRow(0));
        QTRY_VERIFY((email = test::inDialog<QLineEdit>(m_window.get(), "email")));
        email->setText(QString());
        QTest::keyClick(email, Qt::Key_Escape);
        // Waits until the dialog is gone, so the row is checked after the editor has ended and not
        // while it is still open.
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        QCOMPARE(screen->state()->rows().at(0).email, QStringLiteral("ani.import@example.am"));
    }

    void theSampleIsSavedOrShown()
    {
        ContactsImportCsvScreen* screen = openPage();
        const QString path = m_dir.filePath(QStringLiteral("sample.csv"));
        m_fakes.fileDialogs->nextSave = path;
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("downloadSample")), Qt::LeftButton);
        QTRY_VERIFY(QFile::exists(path));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), screen->state()->sampleCsv());
        QCOMPARE(m_fakes.fileDialogs->lastSuggestedName, QStringLiteral("contacts_sample.csv"));

        // The folder does not exist, so the file cannot be written and the page has to show the
        // text instead.
        m_fakes.fileDialogs->nextSave = m_dir.filePath(QStringLiteral("no/such/folder/sample.csv"));
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("downloadSample")), Qt::LeftButton);
        QPlainTextEdit* text = nullptr;
        QTRY_VERIFY((text = test::inDialog<QPlainTextEdit>(m_window.get(), "sampleTextView")));
        QVERIFY(text->isReadOnly());
        // The sample begins with three bytes that the shown text leaves out, so the comparison
        // starts after them.
        QCOMPARE(text->toPlainText().toUtf8(), screen->state()->sampleCsv().mid(3));
    }
};

QTEST_MAIN(ContactsImportPageTest)
#include "test_contacts_import_page.moc"
