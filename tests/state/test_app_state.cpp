// The signed-in state against the stand-in server: session resume, sign-in and sign-out,
// permissions and the theme choice.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "config/server_config.h"
#include "state/app_state.h"
#include "theme/theme.h"
#include "widgets/views/follow_rights.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

using namespace orvo;

// Drives AppState through its coroutines against one local server that all the tests share, with
// fakes in place of the secure store and the preferences. Before each test init() resets the app
// and empties the server's request log. A typical test then seeds tokens with saveSession(),
// queues a failure, a delay or a planted answer for the bootstrap request, runs a task to its end
// with runTask() and compares status, record, stored tokens and signal counts. Queued answers must
// be in place before the request meant to take them, and signal spies are attached after any setup
// whose signals should not count.
class AppStateTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Replaced by init() before each test, so nothing a test wrote to the stores through the
    // previous fakes is looked at again.
    test::Fakes m_fakes;

    // Looked up on each call instead of being kept in a member, because
    // loginWithFailingBootstrapKeepsTokens() resets the singleton in the middle of a test.
    AppState& state() { return AppState::instance(); }

    int requestCount() { return int(test::requestLog(m_server).size()); }

    // A saved session from an earlier run.
    void saveSession(const QString& email = QStringLiteral("demo@orvo.example"), const QString& password = QStringLiteral("demo1234"))
    {
        // Signs in over plain HTTP, past AppState, so the status is still unknown afterwards and
        // the test's own init() has to find the tokens in the store.
        const QJsonObject login = m_server.postJson(QStringLiteral("/api/v1/auth/login"), {{"email", email}, {"password", password}});
        test::runTask(m_fakes.secureStore->write(QStringLiteral("orvo_token"), login.value("token").toString()));
        test::runTask(m_fakes.secureStore->write(QStringLiteral("orvo_refresh_token"), login.value("refreshToken").toString()));
        // Drops the login request just made from the log, so that a test counts only what the app
        // itself sends.
        m_server.control(QStringLiteral("clear-requests"));
    }

private Q_SLOTS:
    // If the server does not start, Qt Test skips the test functions instead of letting each of
    // them fail on its own.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        m_fakes = test::resetApp(m_server);
        // The server outlives the single test; without this, requestCount() would include requests
        // of the test before.
        m_server.control(QStringLiteral("clear-requests"));
    }

    void noSavedSessionSignsOutWithoutAsking()
    {
        // Attached before init() to catch the step from unknown to signedOut, which has to be
        // announced exactly once.
        QSignalSpy changed(&state(), &AppState::changed);
        QCOMPARE(state().status(), AuthStatus::unknown);
        test::runTask(state().init());
        QCOMPARE(state().status(), AuthStatus::signedOut);
        QCOMPARE(changed.count(), 1);
        // With no token in the store there is nothing to resume, so start-up must not depend on
        // the server being there.
        QCOMPARE(requestCount(), 0);
    }

    void savedSessionResumes()
    {
        saveSession();
        test::runTask(state().init());
        QCOMPARE(state().status(), AuthStatus::signedIn);
        QVERIFY(state().bootstrap());
        QCOMPARE(state().bootstrap()->user.email, QStringLiteral("demo@orvo.example"));
    }

    // Both codes count as the server refusing the session, unlike the failures in
    // otherFailuresStillOpenTheShell(), which keep it.
    void refusedBootstrapEndsTheSession_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("401") << 401;
        QTest::newRow("403") << 403;
    }
    void refusedBootstrapEndsTheSession()
    {
        QFETCH(int, status);
        saveSession();
        // The failure is tied to the bootstrap path and used up by one request.
        m_server.control(QStringLiteral("fail-next"), {{"status", status}, {"path", "/app/bootstrap"},
                                                      {"body", QJsonObject{{"success", false}, {"error", "Not allowed"}}}});
        test::runTask(state().init());
        QCOMPARE(state().status(), AuthStatus::signedOut);
        QVERIFY(!state().bootstrap());
        // The session lives in three places, the record, the API client and the secure store; a
        // token left in the last one would be tried again at the next start.
        QVERIFY(!ApiClient::instance().hasSession());
        QVERIFY(!m_fakes.secureStore->all().contains("orvo_token"));
    }

    void otherFailuresStillOpenTheShell_data()
    {
        QTest::addColumn<QJsonObject>("failure");  // empty: the server is unreachable
        QTest::newRow("server error") << QJsonObject{{"status", 500}, {"path", "/app/bootstrap"}, {"raw", "<html/>"}};
        // This row and the next answer with status 200 and success true, so the content of "data"
        // has to be checked as well: first an array, then an object that lacks "user".
        QTest::newRow("data not an object") << QJsonObject{{"status", 200}, {"path", "/app/bootstrap"},
                                                           {"body", QJsonObject{{"success", true}, {"data", QJsonArray{1}}}}};
        QTest::newRow("record without user") << QJsonObject{{"status", 200}, {"path", "/app/bootstrap"},
                                                            {"body", QJsonObject{{"success", true}, {"data", QJsonObject{{"company", QJsonObject{}}}}}}};
        QTest::newRow("unreachable") << QJsonObject{};
    }
    void otherFailuresStillOpenTheShell()
    {
        QFETCH(QJsonObject, failure);
        saveSession();
        if (failure.isEmpty()) {
            // Listening without a port number lets the system pick a free one; once the probe is
            // closed nobody listens there, so the connection fails without a long wait.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            const quint16 port = probe.serverPort();
            probe.close();
            config::setServerOriginForTesting(QStringLiteral("http://127.0.0.1:%1").arg(port));
        } else {
            m_server.control(QStringLiteral("fail-next"), failure);
        }
        test::runTask(state().init());
        // Signed in with a null record is a valid state, so code that reads bootstrap() must check
        // it even after the status says signedIn.
        QCOMPARE(state().status(), AuthStatus::signedIn);
        QVERIFY(!state().bootstrap());
        QVERIFY(ApiClient::instance().hasSession());  // the next start tries again
        // Without a record nobody may do anything, not even an author.
        QVERIFY(!state().can(QStringLiteral("contacts.view")));
    }

    void loginWithFailingBootstrapKeepsTokens()
    {
        // Settles the status as signedOut first, so the spy below sees only what login() does.
        test::runTask(state().init());
        QSignalSpy changed(&state(), &AppState::changed);
        // The sign-in request itself still succeeds; only the bootstrap request that follows it
        // fails. That is how the tokens come to be stored although login() throws.
        m_server.control(QStringLiteral("fail-next"), {{"status", 500}, {"path", "/app/bootstrap"},
                                                      {"body", QJsonObject{{"success", false}, {"error", "Database is down"}}}});
        try {
            test::runTask(state().login(QStringLiteral("demo@orvo.example"), QStringLiteral("demo1234")));
            QFAIL("no failure");
        } catch (const ApiException& e) {
            QCOMPARE(e.error(), QStringLiteral("Database is down"));
        }
        QCOMPARE(state().status(), AuthStatus::signedOut);
        // The failure reaches the caller as an exception only; listeners hear nothing, since the
        // status never left signedOut.
        QCOMPARE(changed.count(), 0);
        QVERIFY(m_fakes.secureStore->all().contains("orvo_token"));

        // The next start resumes that session.
        ApiClient::resetForTesting();
        // Resetting the client and the state while keeping the same fakes imitates a restart: what
        // was in memory goes, the secure store stays.
        AppState::resetForTesting();
        // The queued failure was used up by login(), so this bootstrap request gets the server's
        // real answer.
        test::runTask(state().init());
        QCOMPARE(state().status(), AuthStatus::signedIn);
        QVERIFY(state().bootstrap());
    }

    void wrongPasswordChangesNothing()
    {
        test::runTask(state().init());
        try {
            test::runTask(state().login(QStringLiteral("demo@orvo.example"), QStringLiteral("nope")));
            QFAIL("no failure");
        } catch (const ApiException& e) {
            // The exception's status is an optional, so the expected value is wrapped to compare
            // like with like; an exception without a status would fail here.
            QCOMPARE(e.status(), std::optional<int>(401));
        }
        QCOMPARE(state().status(), AuthStatus::signedOut);
    }

    void permissions_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("permission");
        QTest::addColumn<bool>("allowed");
        // The author is allowed even a key that exists nowhere, so the answer cannot come from a
        // list of held permissions.
        QTest::newRow("author, unknown key") << "demo@orvo.example" << "demo1234" << "no.such.permission" << true;
        QTest::newRow("manager, held") << "manager@orvo.example" << "manager1234" << "contacts.view" << true;
        // Keys are compared exactly: the same account holds "contacts.view" in the row above, yet
        // "Contacts.View" is refused.
        QTest::newRow("manager, case differs") << "manager@orvo.example" << "manager1234" << "Contacts.View" << false;
        QTest::newRow("manager, not held") << "manager@orvo.example" << "manager1234" << "contacts.delete" << false;
        QTest::newRow("viewer") << "viewer@orvo.example" << "viewer1234" << "contacts.view" << false;
    }
    void permissions()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, permission);
        QFETCH(bool, allowed);
        QVERIFY(test::signInAt(m_server, email, password));
        QCOMPARE(state().can(permission), allowed);
    }

    // A change of the rights is told apart from the other changes of the signed-in state: not a
    // new theme, not a reload that leaves the rights as they were; removing a permission,
    // restoring it and signing out each are one. followRights() hears each of them once.
    void rightsChangesAreToldApart()
    {
        // The manager is used because the demo account is allowed even unknown keys, so taking a
        // permission from its list could not show up in can().
        saveSession(QStringLiteral("manager@orvo.example"), QStringLiteral("manager1234"));
        test::runTask(state().init());
        QSignalSpy rights(&state(), &AppState::rightsChanged);
        QSignalSpy changed(&state(), &AppState::changed);
        int followed = 0;
        // Declared after the counter and therefore destroyed before it, as the callback holds the
        // counter by reference.
        QObject context;
        followRights(&context, [&followed] { ++followed; });
        test::runTask(state().refreshBootstrap());
        test::runTask(state().setTheme(QStringLiteral("dark")));
        // One from the reload and one from the theme; neither touches the rights.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(rights.count(), 0);

        const QString permission = QStringLiteral("contacts.view");
        QVERIFY(state().can(permission));
        // Starts from the server's own answer, fetched past AppState, so that the planted one
        // differs from it in a single permission. The token is dereferenced, which requires a
        // signed-in client.
        QJsonObject answer = m_server.getJson(QStringLiteral("/api/v1/app/bootstrap"), *ApiClient::instance().token());
        QJsonObject data = answer.value("data").toObject();
        QJsonArray kept;
        for (const QJsonValue& held : data.value("permissions").toArray())
            if (held.toString() != permission)
                kept.append(held);
        // QJsonObject hands out values as copies, so the shortened list has to be put back into
        // data, and data into the answer.
        data.insert("permissions", kept);
        answer.insert("data", data);
        test::plantAnswer(m_server, QStringLiteral("/app/bootstrap"), answer);
        test::runTask(state().refreshBootstrap());
        QVERIFY(!state().can(permission));
        QCOMPARE(rights.count(), 1);
        // The planted answer served one request only; this reload gets the real list again, which
        // restores the permission.
        test::runTask(state().refreshBootstrap());
        QVERIFY(state().can(permission));
        QCOMPARE(rights.count(), 2);
        test::runTask(state().logout());
        QCOMPARE(rights.count(), 3);
        QCOMPARE(followed, 3);
        // The two from above, then one each for the removal, the restoring and the sign-out: 2 + 3
        // = 5.
        QCOMPARE(changed.count(), 5);
    }

    void logoutForgetsEverything()
    {
        saveSession();
        test::runTask(state().init());
        QSignalSpy changed(&state(), &AppState::changed);
        test::runTask(state().logout());
        QCOMPARE(state().status(), AuthStatus::signedOut);
        QVERIFY(!state().bootstrap());
        // The whole store must be empty, so the refresh token has to go along with the access
        // token.
        QVERIFY(m_fakes.secureStore->all().isEmpty());
        QCOMPARE(changed.count(), 1);
        QVERIFY(!state().can(QStringLiteral("contacts.view")));
    }

    void failedReloadKeepsTheRecord()
    {
        saveSession(QStringLiteral("manager@orvo.example"), QStringLiteral("manager1234"));
        test::runTask(state().init());
        QSignalSpy changed(&state(), &AppState::changed);
        m_server.control(QStringLiteral("fail-next"), {{"status", 500}, {"path", "/app/bootstrap"}, {"raw", "x"}});
        // Returns normally in spite of the 500: a failed reload neither throws nor signals, and
        // the rights of the old record stay in force.
        test::runTask(state().refreshBootstrap());
        QCOMPARE(changed.count(), 0);
        QVERIFY(state().can(QStringLiteral("contacts.view")));
        test::runTask(state().refreshBootstrap());
        // A successful reload signals even when the record has the same content as before.
        QCOMPARE(changed.count(), 1);
    }

    // Of two reloads that overlap, the one asked for last decides, also when the first one's
    // answer comes later: a slow, older answer never replaces a newer record.
    void overlappingReloadsKeepTheLatestAnswer()
    {
        saveSession(QStringLiteral("manager@orvo.example"), QStringLiteral("manager1234"));
        test::runTask(state().init());
        // Otherwise the bootstrap request of init() would already satisfy the wait for one request
        // below, before the older reload had reached the server.
        m_server.control(QStringLiteral("clear-requests"));
        m_server.control(QStringLiteral("delay-next"), {{"ms", 1500}, {"path", "/app/bootstrap"}});
        // A QCoro task starts running when it is called, so the request goes out without
        // runTask(); the task is kept to be finished later.
        QCoro::Task<> older = state().refreshBootstrap();
        // Makes sure the older request has taken the delay; if the newer one overtook it, that one
        // would be held back instead.
        QTRY_COMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/app/bootstrap")).size(), 1);
        test::runTask(state().refreshBootstrap());
        QCOMPARE(state().bootstrap()->user.firstName, QStringLiteral("Davit"));

        // What the older request gets once its wait is over: a record of another user.
        QJsonObject stale = m_server.getJson(QStringLiteral("/api/v1/app/bootstrap"), *ApiClient::instance().token());
        QJsonObject data = stale.value("data").toObject();
        QJsonObject user = data.value("user").toObject();
        user.insert("first_name", "Stale");
        data.insert("user", user);
        stale.insert("data", data);
        // Planted only after the newer reload and the direct read of the same path are done, which
        // leaves the delayed request as the one to take it.
        test::plantAnswer(m_server, QStringLiteral("/app/bootstrap"), stale);
        // Had the older reload finished by now, it would have received an ordinary record and the
        // checks below would prove nothing.
        QVERIFY2(!older.isReady(), "the older reload must still be waiting here");
        QSignalSpy changed(&state(), &AppState::changed);
        test::runTask(std::move(older));
        // An empty queue shows that the stale record really was delivered, so "Davit" below means
        // it was dropped, not that it never came.
        QCOMPARE(m_server.control(QStringLiteral("queued")).value("data").toObject().value("failures").toInt(), 0);
        QCOMPARE(state().bootstrap()->user.firstName, QStringLiteral("Davit"));
        QCOMPARE(changed.count(), 0);
    }

    // A reload on its way when the user signs out does not bring the record back.
    void reloadInFlightAcrossSignOutIsDropped()
    {
        saveSession();
        test::runTask(state().init());
        m_server.control(QStringLiteral("clear-requests"));
        m_server.control(QStringLiteral("delay-next"), {{"ms", 1500}, {"path", "/app/bootstrap"}});
        QCoro::Task<> reload = state().refreshBootstrap();
        QTRY_COMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/app/bootstrap")).size(), 1);
        // The server answered before it heard of the sign-out: a good record.
        const QJsonObject record = m_server.getJson(QStringLiteral("/api/v1/app/bootstrap"), *ApiClient::instance().token());
        QVERIFY(record.value("success").toBool());
        // A good record on purpose: an error answer would leave the state without a record anyway
        // and hide a missing check.
        test::plantAnswer(m_server, QStringLiteral("/app/bootstrap"), record);
        // Signs out while the reload is still held back by the server, so its answer arrives in a
        // state that no longer has a session.
        test::runTask(state().logout());
        QVERIFY2(!reload.isReady(), "the reload must still be waiting here");
        test::runTask(std::move(reload));
        QCOMPARE(m_server.control(QStringLiteral("queued")).value("data").toObject().value("failures").toInt(), 0);
        QCOMPARE(state().status(), AuthStatus::signedOut);
        QVERIFY(!state().bootstrap());
        QVERIFY(!state().can(QStringLiteral("contacts.view")));
    }

    // An invalid QVariant stands for a key that was never written; the test then leaves it out of
    // the preferences.
    void themeAtStart_data()
    {
        QTest::addColumn<QVariant>("themeName");
        QTest::addColumn<QVariant>("darkFlag");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing saved") << QVariant() << QVariant() << "light";
        QTest::newRow("old dark flag") << QVariant() << QVariant(true) << "dark";
        QTest::newRow("name wins over flag") << QVariant("nord") << QVariant(true) << "nord";
        QTest::newRow("theme gone") << QVariant("sepia") << QVariant() << "light";
    }
    void themeAtStart()
    {
        QFETCH(QVariant, themeName);
        QFETCH(QVariant, darkFlag);
        QFETCH(QString, expected);
        if (themeName.isValid())
            m_fakes.preferences->setValue("orvo_theme_name", themeName);
        if (darkFlag.isValid())
            m_fakes.preferences->setValue("orvo_dark_theme", darkFlag);
        // No session is saved here, so this also shows that the theme is restored for a signed-out
        // user.
        test::runTask(state().init());
        QCOMPARE(state().themeName(), expected);
        // The name kept by the state and the theme actually in use are separate values and must
        // agree.
        QCOMPARE(T::name(), expected);
        QCOMPARE(state().darkTheme(), !themeByName(expected).isLight);
    }

    void setThemeWritesTheNormalisedName()
    {
        // Makes "dark" the active theme through the old flag alone, with no theme name stored.
        m_fakes.preferences->setValue("orvo_dark_theme", true);
        test::runTask(state().init());
        QSignalSpy changed(&state(), &AppState::changed);
        test::runTask(state().setTheme(QStringLiteral("dark")));  // already active: nothing
        QCOMPARE(changed.count(), 0);
        test::runTask(state().setTheme(QStringLiteral("ocean")));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_fakes.preferences->value("orvo_theme_name").toString(), QStringLiteral("ocean"));
        QCOMPARE(T::name(), QStringLiteral("ocean"));
        test::runTask(state().setDarkTheme(false));
        QCOMPARE(state().themeName(), QStringLiteral("light"));
        // An unknown name while "light" is active still notifies and stores "light".
        test::runTask(state().setTheme(QStringLiteral("Sepia")));
        // The three are "ocean", the switch back to "light" and the unknown name; the repeated
        // "dark" added none.
        QCOMPARE(changed.count(), 3);
        QCOMPARE(m_fakes.preferences->value("orvo_theme_name").toString(), QStringLiteral("light"));
    }
};

QTEST_MAIN(AppStateTest)
#include "test_app_state.moc"
