// The whole start-up against the stand-in server: the root view moves from the spinner to the
// sign-in form, into the signed-in placeholder and back out.

#include "dev_server.h"
#include "fakes.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "config/server_config.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "main_global.h"
#include "orvo_app.h"
#include "services/desktop_integration.h"
#include "state/app_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace orvo;

class SessionStartTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void signInAndOut()
    {
        auto fakes = test::installFakes();
        config::setServerOriginForTesting(m_server.origin());
        test::runTask(orvo::main());
        auto* root = qobject_cast<OrvoApp*>(fakes.window->content.data());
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
        QTRY_VERIFY(error && error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Invalid email or password"));

        password->clear();
        QTest::keyClicks(password, QStringLiteral("manager1234"));
        QTest::keyClick(password, Qt::Key_Return);
        QTRY_COMPARE(root->currentPageName(), QStringLiteral("shell"));
        auto* name = root->findChild<QLabel*>(QStringLiteral("userName"));
        QVERIFY(name);
        QCOMPARE(name->text(), QStringLiteral("Davit Sargsyan"));
        QVERIFY(DesktopIntegration::instance().isPolling());

        // A language switch relabels the shell in place.
        QPointer<QWidget> shell = root->findChild<QWidget*>(QStringLiteral("shell"));
        auto* signOut = root->findChild<QPushButton*>(QStringLiteral("signOut"));
        QCOMPARE(signOut->text(), i18n::tr(QStringLiteral("settings.signOut")));
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(shell);
        QCOMPARE(signOut->text(), QStringLiteral("Sign out"));

        QTest::mouseClick(signOut, Qt::LeftButton);
        QTRY_COMPARE(root->currentPageName(), QStringLiteral("login"));
        QVERIFY(!ApiClient::instance().hasSession());
        QVERIFY(!DesktopIntegration::instance().isPolling());
        // Nothing secret ever reached the preference store.
        for (auto it = fakes.preferences->all().constBegin(); it != fakes.preferences->all().constEnd(); ++it)
            QVERIFY2(!it.key().contains(QStringLiteral("token")), qPrintable(it.key()));
    }
};

QTEST_MAIN(SessionStartTest)
#include "test_session_start.moc"
