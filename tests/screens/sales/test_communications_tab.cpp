// The timeline against the stand-in: both sources in one load, a failing source, overtaken loads,
// the cards' rights, delete through the confirmation, and saving attachments and recordings.

#include "dialog_probe.h"
#include "sales_fixture.h"

#include "i18n/l10n.h"
#include "screens/sales/communications_state.h"
#include "screens/sales/communications_tab.h"
#include "screens/sales/contact_communications_screen.h"
#include "utils/spawn.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvo;

namespace {

// L is an object-like macro, so L("x") becomes QStringLiteral("x") and takes string literals only,
// not variables.
#define L QStringLiteral

// The customer with the seeded timeline (seven logged entries, four social messages), and one
// with neither.
constexpr qint64 kCustomer = 1178;
constexpr qint64 kQuietContact = 1020;  // no communications, actions or social messages
const QString kCommunications = L("/api/v1/customer-interactions/communications");

// Keeps the entries' order and repeats, so that count() on the result tells how many entries came
// from one source.
QStringList sourcesOf(const QList<QJsonObject>& entries)
{
    QStringList sources;
    for (const QJsonObject& entry : entries)
        sources << entry.value(L("_source")).toString();
    return sources;
}

}  // namespace

class CommunicationsTabTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Belongs to the latest resetApp(). A test that resets again assigns it anew, since the file
    // dialogs' fake is reached through it.
    test::Fakes m_fakes;

    // English is set because the tests compare English texts and find dialog buttons by them. The
    // log is cleared last, so requests made by signing in or by the change of language are not
    // counted in a test.
    bool signIn(const QString& email = test::kDemoEmail, const QString& password = test::kDemoPassword)
    {
        if (!test::signInAt(m_server, email, password))
            return false;
        test::runTask(i18n::L10n::instance().setLanguage(L("en")));
        m_server.control(L("clear-requests"));
        return true;
    }

    // A tab of `contactId` shown in a window, loaded.
    CommunicationsTab* shownTab(QWidget* window, qint64 contactId)
    {
        // The window owns the tab. Its layout is used unchecked on the next line, so the caller
        // must have given the window one.
        auto* tab = new CommunicationsTab(contactId, window);
        window->layout()->addWidget(tab);
        tab->show();
        // Gives the load five seconds. The condition is tested at once, so it relies on the load
        // being under way by now. On a timeout the caller gets nullptr and must check for it.
        if (!QTest::qWaitFor([tab] { return !tab->state()->loading(); }, 5000))
            return nullptr;
        return tab;
    }

private Q_SLOTS:
    // Runs once, before everything else. If the server does not start, Qt Test runs none of the
    // test functions.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        m_fakes = test::resetApp(m_server);
        QVERIFY(signIn());
    }

    // With no filter set, the seven logged entries and four social messages all arrive from one
    // request to each source. The query is compared as a whole, so a parameter beyond contact_id
    // would fail the test too.
    void oneLoadAsksBothSourcesAndMerges()
    {
        CommunicationsState state(kCustomer);
        test::runTask(state.load());
        QCOMPARE(sourcesOf(state.entries()).count(L("manual")), 7);
        QCOMPARE(sourcesOf(state.entries()).count(L("social")), 4);
        QVERIFY(!state.error());
        const QList<QJsonObject> asked = test::requestsTo(m_server, kCommunications);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().value(L("query")).toObject(), (QJsonObject{{L("contact_id"), L("1178")}}));
        QCOMPARE(test::requestsTo(m_server, L("/api/v1/social-accounts/messages/by-contact/1178")).size(), 1);
        // The entry without a time is the last.
        QCOMPARE(state.entries().last().value(L("id")).toInt(), 2007);
    }

    void aFailingSourceAndEmptyAnswers_data()
    {
        QTest::addColumn<qint64>("contactId");
        QTest::addColumn<bool>("failCommunications");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("error");
        // The same failure in two settings: with four social messages to show the error stays
        // unset, with nothing to show it is the server's own text.
        QTest::newRow("communications fail, social arrive") << kCustomer << true << 4 << QString();
        QTest::newRow("communications fail, nothing else") << kQuietContact << true << 0 << "Timeline is down";
        QTest::newRow("both empty") << kQuietContact << false << 0 << QString();
    }

    void aFailingSourceAndEmptyAnswers()
    {
        QFETCH(qint64, contactId);
        QFETCH(bool, failCommunications);
        QFETCH(int, entries);
        QFETCH(QString, error);
        // Armed before load() sends its request, or the failure would come too late for it.
        if (failCommunications) {
            test::controlOk(m_server, L("fail-next"),
                            {{L("status"), 500}, {L("path"), L("/customer-interactions/communications")},
                             {L("body"), QJsonObject{{L("success"), false}, {L("error"), L("Timeline is down")}}}});
        }
        CommunicationsState state(contactId);
        test::runTask(state.load());
        QCOMPARE(state.entries().size(), entries);
        QCOMPARE(state.error().value_or(QString()), error);
        QVERIFY(!state.loading());
    }

    // The first load is held back for 700 ms while a change of channel starts a second one. The
    // late answer must not replace the newer one's entries.
    void aSlowLoadOvertakenByANewerOneIsDropped()
    {
        CommunicationsState state(kCustomer);
        test::controlOk(m_server, L("delay-next"), {{L("ms"), 700}, {L("path"), L("/customer-interactions/communications")}});
        QCoro::Task<> slow = state.load();
        QTRY_COMPARE(test::requestsTo(m_server, kCommunications).size(), 1);
        state.setChannel(L("sms"));
        // Runs the overtaken load to its end, so that its answer has had its chance to overwrite
        // the list before the entries are compared.
        test::runTask(std::move(slow));
        QTRY_VERIFY(!state.loading());
        // Only the newer load's answer stands: the one logged SMS, and no social message (none is SMS).
        QCOMPARE(state.entries().size(), 1);
        QCOMPARE(state.entries().first().value(L("id")).toInt(), 2007);
        QCOMPARE(test::requestsTo(m_server, kCommunications).last().value(L("query")).toObject().value(L("channel")).toString(),
                 L("sms"));
    }

    // Two texts set in quick succession lead to one request, for the second text. It is sent
    // trimmed, with its case and inner space kept: "  PRICE list " becomes "PRICE list".
    void searchWaitsForThePause()
    {
        CommunicationsState state(kCustomer);
        state.setSearchText(L("  price "));
        state.setSearchText(L("  PRICE list "));
        QVERIFY(state.searchPending());
        // Two waits in this order: first for the pause to end, then for the load. Waiting for
        // loading() alone could pass before the load has begun.
        QTRY_VERIFY(!state.searchPending());
        QTRY_VERIFY(!state.loading());
        const QList<QJsonObject> asked = test::requestsTo(m_server, kCommunications);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().value(L("query")).toObject().value(L("search")).toString(), L("PRICE list"));
        QCOMPARE(state.entries().size(), 1);
        QCOMPARE(state.entries().first().value(L("id")).toInt(), 2002);
    }

    void binsAndAddLogFollowTheRights_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("bins");
        QTest::addColumn<bool>("addLog");
        // Seven bins, not eleven: each logged entry has one, the four social messages have none
        // even for a user with every right.
        QTest::newRow("every right") << test::kDemoEmail << test::kDemoPassword << 7 << true;
        QTest::newRow("neither right") << "manager@orvo.example" << "manager1234" << 0 << false;
    }

    void binsAndAddLogFollowTheRights()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(int, bins);
        QFETCH(bool, addLog);
        // init() has already signed in as the demo user, so the app is reset before signing in as
        // the row's user.
        m_fakes = test::resetApp(m_server);
        QVERIFY(signIn(email, password));
        auto window = test::makeWindow();
        new QVBoxLayout(window.get());
        CommunicationsTab* tab = shownTab(window.get(), kCustomer);
        QVERIFY(tab);
        QCOMPARE(tab->findChildren<QToolButton*>(L("timelineDelete")).size(), bins);
        // The button must exist for both users, as the found pointer is used unchecked. Without
        // the right it is hidden, not left out.
        QCOMPARE(tab->findChild<QPushButton*>(L("timelineAddLog"))->isVisible(), addLog);
        QVERIFY(tab->findChild<QToolButton*>(L("timelineRefresh"))->isVisible());
        // Pictures and chips of the files and the recording are drawn.
        QCOMPARE(tab->findChildren<QWidget*>(L("timelinePicture")).size(), 2);
        QCOMPARE(tab->findChildren<QPushButton*>(L("timelineFile")).size(), 2);
        QCOMPARE(tab->findChildren<QPushButton*>(L("timelineRecording")).size(), 1);
        // A recording still pending gets a label in place of a button. These counts are the same
        // in both rows: files and recordings do not depend on the two rights.
        QCOMPARE(tab->findChildren<QLabel*>(L("timelineRecordingPending")).size(), 1);
    }

    void deleteAsksThenReloads()
    {
        auto window = test::makeWindow();
        new QVBoxLayout(window.get());
        CommunicationsTab* tab = shownTab(window.get(), kCustomer);
        QVERIFY(tab);
        const int before = tab->state()->entries().size();
        // Cleared once, ahead of both attempts. The DELETE being the first call logged therefore
        // also shows that the cancelled attempt sent nothing.
        m_server.control(L("clear-requests"));

        // Cancelled: nothing is sent.
        spawn(tab->deleteEntry(2004));
        QTRY_VERIFY(test::dialogButton(window.get(), L("Cancel")));
        test::dialogButton(window.get(), L("Cancel"))->click();
        // The first dialog must be gone before the second attempt, or the next search for a button
        // could look in the old one.
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));

        // Spawned, not run to its end: the task waits for the dialog's answer, which the click
        // below gives.
        spawn(tab->deleteEntry(2004));
        QTRY_VERIFY(test::dialogButton(window.get(), L("Delete")));
        test::dialogButton(window.get(), L("Delete"))->click();
        QTRY_COMPARE(tab->state()->entries().size(), before - 1);
        QVERIFY(test::rowWithId(tab->state()->entries(), 2004).isEmpty());
        QStringList calls;
        for (const QJsonObject& request : test::requestLog(m_server))
            calls << request.value(L("method")).toString() + L(" ") + request.value(L("path")).toString();
        QCOMPARE(calls.first(), L("DELETE /api/v1/customer-interactions/communications/2004"));
        // One successful delete makes one reload, not two.
        QCOMPARE(calls.count(L("GET ") + kCommunications), 1);
    }

    // Uses the state directly, because the tab shows this user no bin to press. The single request
    // counted at the end is the first load: a refusal does not reload.
    void aRefusedDeleteShowsTheServersWordAndKeepsTheList()
    {
        m_fakes = test::resetApp(m_server);
        QVERIFY(signIn(L("manager@orvo.example"), L("manager1234")));
        CommunicationsState state(kCustomer);
        test::runTask(state.load());
        const int before = state.entries().size();
        const std::optional<QString> failure = test::runTask(state.remove(2004));
        QCOMPARE(failure.value_or(QString()), L("You do not have permission to do this"));
        QCOMPARE(state.entries().size(), before);
        QCOMPARE(test::requestsTo(m_server, kCommunications).size(), 1);
    }

    // The proposed name is the last part of the given one, so "../../etc/showroom.png" gives
    // "showroom.png". When nothing usable is left, as with "..." or an empty name, the fallback is
    // proposed.
    void savingFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("attachment by its name") << "/uploads/communications/price-list-2026.pdf" << "price-list-2026.pdf"
                                                << "file" << "price-list-2026.pdf";
        QTest::newRow("a name with folders") << "/uploads/communications/showroom.png" << "../../etc/showroom.png"
                                             << "file" << "showroom.png";
        QTest::newRow("no usable name") << "/uploads/communications/showroom.png" << "..." << "file" << "file";
        QTest::newRow("recording") << "/uploads/communications/call-2001.mp3" << "" << "recording.mp3" << "recording.mp3";
    }

    void savingFiles()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, fallback);
        QFETCH(QString, proposed);
        QTemporaryDir dir;
        // Kept here: the fake hands its answer over (moves it) when it is asked.
        const QString target = dir.filePath(L("saved.bin"));
        m_fakes.fileDialogs->nextSave = target;
        CommunicationsState state(kCustomer);
        const std::optional<QString> failure = test::runTask(state.saveFile(path, name, fallback));
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
        QCOMPARE(m_fakes.fileDialogs->lastSuggestedName, proposed);
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.size() > 0);
        // The token travelled with the download to our own origin.
        QVERIFY(test::requestsTo(m_server, path).first().value(L("headers")).toObject().value(L("Authorization"))
                    .toString().startsWith(L("Bearer ")));
    }

    // The file is fetched before the user is asked for a place: after the 404 no dialog has been
    // opened.
    void aMissingFileAndACancelledDialogWriteNothing()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(L("saved.bin"));
        m_fakes.fileDialogs->nextSave = target;
        CommunicationsState state(kCustomer);
        const std::optional<QString> failure =
            test::runTask(state.saveFile(L("/uploads/communications/contract-draft.pdf"), L("contract-draft.pdf"), L("file")));
        QCOMPARE(failure.value_or(QString()), L("Download failed (HTTP 404)"));
        QCOMPARE(m_fakes.fileDialogs->opened, 0);
        QVERIFY(!QFile::exists(target));

        // An empty answer stands for a cancelled dialog. The dialog is opened this time, but
        // cancelling is not reported as a failure.
        m_fakes.fileDialogs->nextSave.clear();
        QVERIFY(!test::runTask(state.saveFile(L("/uploads/communications/showroom.png"), L("showroom.png"), L("file"))));
        QCOMPARE(m_fakes.fileDialogs->opened, 1);
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // The state only returns the failure text; showing it is the tab's part.
    void aFailedSaveIsShownInTheSnackBar()
    {
        auto window = test::makeWindow();
        new QVBoxLayout(window.get());
        CommunicationsTab* tab = shownTab(window.get(), kCustomer);
        QVERIFY(tab);
        test::runTask(tab->saveFile(L("/uploads/communications/contract-draft.pdf"), L("contract-draft.pdf"), L("file")));
        QTRY_COMPARE(test::snackText(window.get()), L("Download failed (HTTP 404)"));
    }

    void thePageShowsTheNameUnderItsTitle()
    {
        auto window = test::makeWindow();
        new QVBoxLayout(window.get());
        auto* page = new ContactCommunicationsScreen(kCustomer, L("  Hayk Avagyan "), window.get());
        window->layout()->addWidget(page);
        page->show();
        QCOMPARE(page->findChild<QLabel*>(L("commScreenTitle"))->text(), L("Communications"));
        QCOMPARE(page->findChild<QLabel*>(L("commScreenName"))->text(), L("Hayk Avagyan"));
        // This second page is never shown, so isVisible() would be false for any name.
        // isVisibleTo() tells whether the label itself was hidden.
        auto* blank = new ContactCommunicationsScreen(kCustomer, L("   "), window.get());
        QVERIFY(!blank->findChild<QLabel*>(L("commScreenName"))->isVisibleTo(blank));
        // The first load must be over before the log is cleared, or its request could be taken for
        // the one F5 makes.
        QTRY_VERIFY(!page->timeline()->state()->loading());
        // F5 reloads, as the pull-down gesture does.
        m_server.control(L("clear-requests"));
        page->timeline()->setFocus();
        QTest::keyClick(page->timeline(), Qt::Key_F5);
        QTRY_COMPARE(test::requestsTo(m_server, kCommunications).size(), 1);
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(CommunicationsTabTest)
#include "test_communications_tab.moc"
