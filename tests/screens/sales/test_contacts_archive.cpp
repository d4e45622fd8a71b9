// The contacts archive against the stand-in: the texts of a row, who may restore which row, and
// the restore from the narrow rows: the question, the request, page 1 again with the search and
// the chip kept, and the message also after the page was left.

#include "sales_fixture.h"

#include "dialog_probe.h"
#include "i18n/l10n.h"
#include "screens/sales/contacts_archive_screen.h"
#include "screens/sales/contacts_archive_state.h"
#include "widgets/list/entity_list_view.h"

#include <QJsonDocument>
#include <QToolButton>

using namespace orvo;

namespace {

const QString kArchive = QStringLiteral("/api/v1/contacts/archive");

// Text that does not parse as a JSON object gives an empty object without a message, so a typo in
// a row literal shows up as a row with no fields.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// A logged entry without a query gives an empty object, whose values all read as empty strings.
QJsonObject queryOf(const QJsonObject& logged) { return logged.value(QStringLiteral("query")).toObject(); }

// The first row's restore button of the archive over `window`, once the rows are in.
QToolButton* firstRestoreButton(ContactsArchiveScreen* screen)
{
    // Stays null if the wait below runs out; the failure is then already recorded for the running
    // test.
    QToolButton* button = nullptr;
    // QTRY_VERIFY leaves its function with a plain `return;`, which does not compile where a
    // pointer is returned. The lambda returns void and takes that return instead.
    [&] { QTRY_VERIFY((button = screen->findChild<QToolButton*>(QStringLiteral("restore")))); }();
    return button;
}

}  // namespace

class ContactsArchiveTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    // The caller owns the screen and can destroy it before the window, as the test of the left
    // page does. The tests declare the window first, so at scope end the screen also goes before
    // it.
    std::unique_ptr<ContactsArchiveScreen> openArchive(QWidget* window)
    {
        auto screen = std::make_unique<ContactsArchiveScreen>(window);
        screen->resize(window->size());
        screen->show();
        // Both halves are needed: loading() can be false before a load has begun, and the rows
        // show that one has ended with data.
        [&] { QTRY_VERIFY(!screen->state()->list()->loading() && !screen->state()->list()->rows().isEmpty()); }();
        return screen;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init()
    {
        // The sign-in comes first and the language after it, because the tests find buttons and
        // messages by their English text.
        QVERIFY(test::resetAndSignIn(m_server));
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    }

    void rowTexts_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("subtitle");
        // The subtitle runs creator, editor, deleter, day. A person with half a name shows that
        // half: "Anna" has no last name, "Petrosyan" no first. Only the editor has a prefix.
        QTest::newRow("names") << object("{\"first_name\":\"Ani\",\"last_name\":\"Sargsyan\",\"phone\":\"010123456\","
                                         "\"creator_first_name\":\"Anna\",\"updater_first_name\":\"Davit\",\"updater_last_name\":\"S\","
                                         "\"deleter_last_name\":\"Petrosyan\",\"deleted_at\":\"2025-03-01T10:00:00Z\"}")
                               << QStringLiteral("Ani Sargsyan") << QStringLiteral("010123456")
                               << QStringLiteral("Anna · Updated by: Davit S · Petrosyan · Mar 1");
        // An empty first name counts as no name, so the e-mail serves as name and contact, and the
        // mobile moves to the subtitle. "yesterday" is no date and adds nothing.
        QTest::newRow("e-mail stands in, no editor") << object("{\"first_name\":\"\",\"email\":\"a@b.am\",\"mobile\":\"+37499000111\","
                                                               "\"deleted_at\":\"yesterday\"}")
                                                     << QStringLiteral("a@b.am") << QStringLiteral("a@b.am") << QStringLiteral("+37499000111");
        // A null e-mail is passed over like a missing one. The mobile then fills the name and the
        // contact and still opens the subtitle.
        QTest::newRow("mobile stands in") << object("{\"email\":null,\"mobile\":\"+37499000111\",\"deleter_first_name\":\"Vahe\"}")
                                          << QStringLiteral("+37499000111") << QStringLiteral("+37499000111")
                                          << QStringLiteral("+37499000111 · Vahe");
        // Name and contact fall back to a dash, while the subtitle stays empty.
        QTest::newRow("nothing") << QJsonObject() << QStringLiteral("—") << QStringLiteral("—") << QString();
    }

    void rowTexts()
    {
        QFETCH(QJsonObject, row);
        // QTEST compares with the column of the given name, so the three expected texts need no
        // QFETCH.
        QTEST(archiveDisplayName(row), "name");
        QTEST(archiveContactText(row), "contact");
        QTEST(archiveSubtitle(row), "subtitle");
    }

    void restoreRights_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("lead");
        QTest::addColumn<bool>("customer");
        QTest::newRow("contacts.edit") << test::kDemoEmail << test::kDemoPassword << true << true;
        // The right to edit leads covers leads alone; a customer row stays locked for this
        // account.
        QTest::newRow("leads.edit") << QStringLiteral("leadedit@orvo.example") << QStringLiteral("leadedit1234") << true << false;
        QTest::newRow("no edit right") << QStringLiteral("archiveview@orvo.example") << QStringLiteral("archiveview1234") << false << false;
    }

    void restoreRights()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        // canRestore is given the row and nothing else, so the rights come from the session. This
        // replaces the demo session that init() opened.
        QVERIFY(test::resetAndSignIn(m_server, email, password));
        QTEST(ContactsArchiveState::canRestore(object("{\"contact_type\":\"lead\"}")), "lead");
        QTEST(ContactsArchiveState::canRestore(object("{\"contact_type\":\"customer\"}")), "customer");
        QTEST(ContactsArchiveState::canRestore(QJsonObject()), "lead");  // no type reads as a lead
    }

    void noRightNoRestoreButton()
    {
        QVERIFY(test::resetAndSignIn(m_server, QStringLiteral("archiveview@orvo.example"), QStringLiteral("archiveview1234")));
        auto window = test::makeWindow({500, 800});
        auto screen = openArchive(window.get());
        // The state having rows does not mean their widgets exist. Without this wait the check for
        // a missing button could pass on a list not yet drawn.
        QTRY_VERIFY(!screen->findChildren<QWidget*>(QStringLiteral("archiveRow")).isEmpty());
        QVERIFY(!screen->findChild<QToolButton*>(QStringLiteral("restore")));
    }

    void restoreReloadsPageOneKeepingSearchAndChip()
    {
        auto window = test::makeWindow({500, 800});
        auto screen = openArchive(window.get());
        EntityListState* list = screen->state()->list();
        // Chip and search are applied one after the other, each load awaited, so the list is at
        // rest with both in force before the restore.
        list->chooseFilter(QStringLiteral("customer"));
        QTRY_VERIFY(!list->loading());
        list->setSearchTextNow(QStringLiteral("a"));
        QTRY_VERIFY(!list->loading() && !list->rows().isEmpty());
        // Read before the restore, since the row is expected to be gone afterwards.
        const qint64 id = asInt(list->rows().first().value(QStringLiteral("id")));
        // Emptied after the loads above, so the counts of 1 below cover just the restore and its
        // reload.
        test::controlOk(m_server, QStringLiteral("clear-requests"));

        firstRestoreButton(screen.get())->click();
        QPushButton* confirm = nullptr;
        QTRY_VERIFY((confirm = test::dialogButton(window.get(), QStringLiteral("Restore"))));
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(test::snackText(window.get()), QStringLiteral("Success"));
        // The message follows the answer, so this request is in the log already and needs no
        // retry. The reload may still be on its way, hence the retry on the next line.
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/contacts/%1/restore").arg(id)).size(), 1);
        QTRY_COMPARE(test::requestsTo(m_server, kArchive).size(), 1);
        const QJsonObject query = queryOf(test::requestsTo(m_server, kArchive).first());
        QCOMPARE(query.value(QStringLiteral("page")).toString(), QStringLiteral("1"));
        QCOMPARE(query.value(QStringLiteral("contact_type")).toString(), QStringLiteral("customer"));
        QCOMPARE(query.value(QStringLiteral("search")).toString(), QStringLiteral("a"));
        QCOMPARE(query.value(QStringLiteral("limit")).toString(), QStringLiteral("25"));
        // The reload's answer has to be in before the rows are searched for the restored contact.
        QTRY_VERIFY(!list->loading());
        QVERIFY(test::rowWithId(list->rows(), id).isEmpty());
    }

    void cancelSendsNothing()
    {
        auto window = test::makeWindow({500, 800});
        auto screen = openArchive(window.get());
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        firstRestoreButton(screen.get())->click();
        QPushButton* cancel = nullptr;
        QTRY_VERIFY((cancel = test::dialogButton(window.get(), QStringLiteral("Cancel"))));
        QTest::mouseClick(cancel, Qt::LeftButton);
        // The dialog has to be closed before the refresh, so that its answer has been dealt with.
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        // A refresh marks the end: a restore would have been sent before it.
        test::runTask(screen->state()->list()->refresh());
        const QList<QJsonObject> log = test::requestLog(m_server);
        // A single entry proves both things: the refresh arrived and no restore went out with it.
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().value(QStringLiteral("path")).toString(), kArchive);
    }

    void theMessageShowsAfterThePageWasLeft_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // "Success" is the app's own text for a restore that went through; the refused row expects
        // the error text of the answer, unchanged.
        QTest::newRow("restored") << 200 << QStringLiteral("Success");
        QTest::newRow("refused") << 403 << QStringLiteral("Not yours");
    }

    void theMessageShowsAfterThePageWasLeft()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        auto window = test::makeWindow({500, 800});
        auto screen = openArchive(window.get());
        // Holds the restore's answer back for 300 ms, long enough to destroy the page in between.
        // It has to be set before the click that sends the request.
        test::controlOk(m_server, QStringLiteral("delay-next"), {{QStringLiteral("ms"), 300}, {QStringLiteral("path"), QStringLiteral("/restore")}});
        if (status != 200)
            test::plantAnswer(m_server, QStringLiteral("/restore"),
                              {{QStringLiteral("success"), false}, {QStringLiteral("error"), message}}, status);
        firstRestoreButton(screen.get())->click();
        QPushButton* confirm = nullptr;
        QTRY_VERIFY((confirm = test::dialogButton(window.get(), QStringLiteral("Restore"))));
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_VERIFY(!test::requestLog(m_server).isEmpty() &&
                    test::requestLog(m_server).last().value(QStringLiteral("path")).toString().endsWith(QStringLiteral("/restore")));
        // Destroys the screen while the answer is pending, so the message has to reach the window
        // without it.
        screen.reset();  // the user moved to another page
        QTRY_COMPARE(test::snackText(window.get()), message);
    }
};

// Supplies main() with an application object. The .moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ContactsArchiveTest)
#include "test_contacts_archive.moc"
