// The whole start-up against the stand-in server: the root view moves from the spinner to the
// sign-in form, into the shell and back out.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "main_global.h"
#include "orvo_app.h"
#include "services/desktop_integration.h"
#include "state/app_state.h"
#include "widgets/dialogs/elided_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace orvo;

// Runs the application's real entry point and then works the root view like a user, with key
// presses and mouse clicks: a refused sign-in, a good one, a language switch and a sign-out. Page
// changes follow server answers, so they are awaited with the QTRY macros, while the API client
// and the desktop polling are checked beside them.
class SessionStartTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    test::Fakes m_fakes;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { m_fakes = test::resetApp(m_server); }

    void signInAndOut()
    {
        test::runTask(orvo::main());
        auto* root = qobject_cast<OrvoApp*>(m_fakes.window->content.data());
        QVERIFY(root);
        root->resize(1000, 700);
        root->show();
        QTRY_COMPARE(root->currentPageName(), QStringLiteral("login"));

        // A wrong password shows the server's text and stays on the form.
        auto* email = root->findChild<QLineEdit*>(QStringLiteral("email"));
        auto* password = root->findChild<QLineEdit*>(QStringLiteral("password"));
        auto* button = root->findChild<QPushButton*>(QStringLiteral("signIn"));
        QVERIFY(email && password && button);
        QTest::keyClicks(email, QStringLiteral("manager@orvo.example"));
        QTest::keyClicks(password, QStringLiteral("wrong"));
        QTest::mouseClick(button, Qt::LeftButton);
        auto* error = root->findChild<QLabel*>(QStringLiteral("error"));
        // The pointer is looked up once, before the wait, so the label has to exist already and
        // only become visible when the answer arrives.
        QTRY_VERIFY(error && error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Invalid email or password"));

        // Typing appends to the field; without clearing it the password sent would be
        // "wrongmanager1234".
        password->clear();
        QTest::keyClicks(password, QStringLiteral("manager1234"));
        // Submits with Return this time, where the first attempt used the button.
        QTest::keyClick(password, Qt::Key_Return);
        QTRY_COMPARE(root->currentPageName(), QStringLiteral("shell"));
        auto* name = root->findChild<ElidedLabel*>(QStringLiteral("footerName"));
        QVERIFY(name);
        QCOMPARE(name->fullText(), QStringLiteral("Davit Sargsyan"));
        QVERIFY(DesktopIntegration::instance().isPolling());

        // A language switch relabels the shell in place.
        QPointer<QWidget> shell = root->findChild<QWidget*>(QStringLiteral("shell"));
        auto* signOut = root->findChild<QToolButton*>(QStringLiteral("signOutButton"));
        QVERIFY(shell && signOut);
        QCOMPARE(signOut->toolTip(), i18n::tr(QStringLiteral("settings.signOut")));
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        // Carries out pending deleteLater() calls now; otherwise a discarded shell could still be
        // alive at the check below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(shell);
        QCOMPARE(signOut->toolTip(), QStringLiteral("Sign out"));

        QTest::mouseClick(signOut, Qt::LeftButton);
        QPushButton* confirm = nullptr;
        // The lookup is repeated inside the wait because the confirmation appears only after the
        // click, and it starts from the window, not from the root view.
        QTRY_VERIFY((confirm = root->window()->findChild<QPushButton*>(QStringLiteral("confirmButton"))) && confirm->isVisible());
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(root->currentPageName(), QStringLiteral("login"));
        QVERIFY(!ApiClient::instance().hasSession());
        // Polling started with the shell and has to end with the session.
        QVERIFY(!DesktopIntegration::instance().isPolling());
        // Nothing secret ever reached the preference store.
        for (auto it = m_fakes.preferences->all().constBegin(); it != m_fakes.preferences->all().constEnd(); ++it)
            QVERIFY2(!it.key().contains(QStringLiteral("token")), qPrintable(it.key()));
    }
};

QTEST_MAIN(SessionStartTest)
#include "test_session_start.moc"
