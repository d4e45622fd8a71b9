// The shell's clock reaching the active-call overlay, the two account pages that the inbox, the
// call log and the integrations hub push, and the inbox the mailboxes' page pushes: their own
// title bar and back button, no header of the page stack, and back by button or Alt+Left.

#include "shell_fixture.h"

#include "i18n/i18n.h"
#include "screens/comms/email_accounts_screen.h"
#include "screens/comms/email_screen.h"
#include "screens/shell/app_shell_state.h"
#include "screens/shell/pushed_pages.h"
#include "screens/telephony/active_call_overlay.h"
#include "screens/telephony/pbx_accounts_screen.h"
#include "utils/clock.h"
#include "utils/spawn.h"
#include "widgets/dialogs/back_button.h"

#include <QLabel>

#include <memory>

using namespace orvo;

namespace {

using MakePage = QWidget* (*)();

// Returned without a parent, so whoever calls the factory has to take ownership of the widget. A
// plain function fits the MakePage pointer type and can therefore stand in a column of the test
// table.
QWidget* emailAccounts() { return new EmailAccountsScreen; }
QWidget* pbxAccounts() { return new PbxAccountsScreen; }
// As the mailboxes' page pushes the inbox.
QWidget* inbox()
{
    auto* page = new EmailScreen;
    // The rows for the inbox need a visible BackButton on the page, and this call asks for it
    // before the page is handed over. The other two factories make no such call.
    page->showWayBack();
    return page;
}

// As the inbox, the call log and the integrations hub push them.
QCoro::Task<> awaitPage(MakePage make, QWidget* context, std::shared_ptr<bool> done)
{
    // The lambda copies the function pointer and ignores the PushedPage it is given, so the
    // builder holds no reference that could go stale while the task is suspended.
    PageBuilder build = [make](PushedPage&) { return make(); };
    QCoro::Task<> shown = pushOwnHeaderPage(context, std::move(build));
    // Execution goes on past this point once the page has been left, so `done` stays false while
    // the page is on show. The flag is shared with the test, and the coroutine's own copy keeps it
    // alive even if a failed check ends the test function early.
    co_await std::move(shown);
    *done = true;
}

}  // namespace

// Lets QVariant carry the function pointer, which is how addColumn and QFETCH pass it from row to
// test. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(MakePage)

class AccountPagesTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Declared before m_shell, so it is destroyed after it: the shell is given a plain pointer to
    // this clock.
    test::FakeClock m_clock;
    std::unique_ptr<AppShell> m_shell;

    // Differs from the fixture's function of the same name in handing the shell the fake clock and
    // keeping it in m_shell. The returned pointer is borrowed and ends with cleanup() or the next
    // call.
    AppShell* showShell(QSize size)
    {
        applyAppTheme(QStringLiteral("light"), false);
        m_shell = std::make_unique<AppShell>(AppState::instance(), nullptr, &m_clock);
        m_shell->resize(size);
        m_shell->show();
        // QVERIFY returns without a value when it fails, which would not compile in a function
        // returning a pointer, hence the lambda. A failure is recorded, but this function still
        // goes on and returns the shell.
        [&] { QVERIFY(QTest::qWaitForWindowActive(m_shell.get())); }();
        return m_shell.get();
    }

private Q_SLOTS:
    void initTestCase() { test::startShellTests(m_server); }
    void init() { QVERIFY(test::freshSignedIn(m_server)); }
    // Runs after each test and each data row, failed ones included, so the old shell is gone
    // before init() resets the program beneath it.
    void cleanup() { m_shell.reset(); }

    void overlayRunsOnTheShellsClock()
    {
        AppShell* shell = showShell({1000, 700});
        // Compares addresses, not times: the overlay must use the very clock object passed to the
        // shell. The cast gives both sides the same pointer type, as QCOMPARE needs.
        QCOMPARE(&shell->activeCallOverlay()->clock(), static_cast<realtime::Clock*>(&m_clock));
        AppShell plain(AppState::instance());
        QCOMPARE(&plain.activeCallOverlay()->clock(), &realtime::systemClock());
    }

    void pushedAndBack_data()
    {
        QTest::addColumn<MakePage>("make");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("titleKey");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("byKeyboard");
        QTest::addColumn<QSize>("size");
        const MakePage email = &emailAccounts;
        const MakePage pbx = &pbxAccounts;
        QTest::newRow("e-mail accounts, back button") << email << "emailAccountsScreen" << "emailAcc.title" << "Email Accounts"
                                                      << false << QSize(1200, 800);
        QTest::newRow("e-mail accounts, Alt+Left, narrow") << email << "emailAccountsScreen" << "emailAcc.title"
                                                           << "Email Accounts" << true << QSize(360, 640);
        QTest::newRow("PBX accounts, back button, narrow") << pbx << "pbxAccountsScreen" << "pbx.title" << "PBX Accounts"
                                                           << false << QSize(360, 640);
        QTest::newRow("inbox over the mailboxes, back button") << &inbox << "emailScreen" << "nav.comms.email" << "Inbox"
                                                               << false << QSize(1200, 800);
        QTest::newRow("inbox over the mailboxes, Alt+Left, narrow") << &inbox << "emailScreen" << "nav.comms.email"
                                                                    << "Inbox" << true << QSize(360, 640);
        QTest::newRow("PBX accounts, Alt+Left") << pbx << "pbxAccountsScreen" << "pbx.title" << "PBX Accounts" << true
                                                << QSize(1200, 800);
    }
    void pushedAndBack()
    {
        QFETCH(MakePage, make);
        QFETCH(QString, name);
        QFETCH(QString, titleKey);
        QFETCH(QString, title);
        QFETCH(bool, byKeyboard);
        QFETCH(QSize, size);
        AppShell* shell = showShell(size);
        auto done = std::make_shared<bool>(false);
        // The checks below do not wait, so the coroutine must have run as far as the push by the
        // time spawn() returns.
        spawn(awaitPage(make, shell, done));
        PageStack* stack = shell->pageStack();
        QCOMPARE(stack->depth(), 1);
        PushedPage* page = stack->top();
        QWidget* content = page->content();
        QVERIFY(content);
        QCOMPARE(content->objectName(), name);
        // The page's own title bar, not the stack's.
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("pushedPageHeader")));
        auto* heading = content->findChild<QLabel*>(QStringLiteral("pageTitle"));
        QVERIFY(heading && heading->isVisible());
        QCOMPARE(heading->text(), title);
        QCOMPARE(heading->textFormat(), Qt::PlainText);
        auto* back = content->findChild<BackButton*>();
        QVERIFY(back && back->isVisible());
        QVERIFY(!back->closesDialog());
        // The keyboard starts on the way back; the page fits the window.
        QTRY_VERIFY(back->hasFocus());
        QVERIFY(content->width() <= shell->width());
        QVERIFY(heading->geometry().right() <= content->width());

        // The title follows the language.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("hy")));
        QCOMPARE(heading->text(), i18n::tr(titleKey));
        // Without this check the one above would also pass if the language had not changed at all,
        // since both sides would still be the English text.
        QVERIFY(heading->text() != title);
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));

        // Shows that the task is still waiting on the page, so that `done` turning true further
        // down can be put down to the way back.
        QVERIFY(!*done);
        if (byKeyboard)
            QTest::keyClick(back, Qt::Key_Left, Qt::AltModifier);
        else
            QTest::mouseClick(back, Qt::LeftButton);
        // Leaving may take some turns of the event loop, so this waits. The stack must already be
        // empty when the awaiting code resumes, which is why the depth is then checked without
        // waiting.
        QTRY_VERIFY(*done);
        QCOMPARE(stack->depth(), 0);
        // A pushed page lies over the navigation and leaves its current page as it was.
        QCOMPARE(shell->state().page(), QStringLiteral("main"));
    }
};

QTEST_MAIN(AccountPagesTest)
#include "test_account_pages.moc"
