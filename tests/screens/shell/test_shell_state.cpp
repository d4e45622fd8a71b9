// The shell's state against the stand-in: navigation, page requests, the team-chat unread count
// and its new-message texts, and the notice of a session without its bootstrap record or ended
// on the server.

#include "shell_fixture.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "nav/app_nav.h"
#include "screens/shell/app_shell_state.h"

#include <QSignalSpy>

#include <memory>

using namespace orvo;

namespace {

const QString kUnreadPath = QStringLiteral("/api/v1/team-chat/unread-count");

QJsonObject message(const QJsonObject& fields)
{
    return {{QStringLiteral("message"), fields}};
}

}  // namespace

class ShellStateTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    test::FakeClock m_clock;

    std::unique_ptr<AppShellState> started()
    {
        auto state = std::make_unique<AppShellState>(AppState::instance(), nullptr, &m_clock);
        state->start();
        return state;
    }

    void emitSocket(const QString& name, const QJsonObject& payload = {})
    {
        Q_EMIT TeamChatSocket::instance().events(name, payload);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { QVERIFY(test::freshSignedIn(m_server)); }

    // The stand-in's author holds every right the navigation names, so every page shows for him.
    void authorHoldsEveryNavigationRight()
    {
        const auto& record = AppState::instance().bootstrap();
        QVERIFY(record);
        QCOMPARE(record->user.role, std::optional<QString>(QStringLiteral("author")));
        for (const QString& permission : navPermissions())
            QVERIFY2(record->can(permission), qPrintable(permission));
    }

    void navigation()
    {
        auto state = started();
        QCOMPARE(state->page(), QStringLiteral("main"));
        QSignalSpy navigated(state.get(), &AppShellState::navigated);

        state->globalSearch(QStringLiteral("  anna  "));
        QCOMPARE(state->page(), QStringLiteral("contacts-all"));
        QCOMPARE(state->search(), std::optional<QString>(QStringLiteral("anna")));
        QCOMPARE(state->currentPage().identity, QStringLiteral("contacts-all-anna"));
        // A blank search changes nothing.
        state->globalSearch(QStringLiteral("   "));
        QCOMPARE(state->search(), std::optional<QString>(QStringLiteral("anna")));
        QCOMPARE(navigated.size(), 1);

        // The sidebar's entry starts a list without the search.
        state->open(QStringLiteral("contacts-all"));
        QCOMPARE(state->search(), std::nullopt);
        QCOMPARE(state->currentPage().identity, QStringLiteral("contacts-all-"));

        // A group holding the page is drawn open whatever the stored set says.
        state->open(QStringLiteral("customer-orders"));
        const NavEntry* customers = &navTree().at(2);
        QVERIFY(state->isExpanded(*customers));
        state->toggleGroup(QStringLiteral("nav.contacts"));
        state->toggleGroup(QStringLiteral("nav.customers"));
        QVERIFY(state->expandedGroups().contains(QStringLiteral("nav.contacts")));
        QVERIFY(state->isExpanded(*customers));

        // Home: back to "main", every group closed, the record reloaded in the background.
        m_server.control(QStringLiteral("clear-requests"));
        state->home();
        QCOMPARE(state->page(), QStringLiteral("main"));
        QVERIFY(state->expandedGroups().isEmpty());
        QVERIFY(!state->isExpanded(*customers));
        QTRY_COMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/app/bootstrap")).size(), 1);
    }

    void leaveGuardKeepsThePage()
    {
        auto state = started();
        bool allow = false;
        state->setLeaveGuard([&allow](const std::function<void()>&) { return allow; });
        state->open(QStringLiteral("calls"));
        state->globalSearch(QStringLiteral("x"));
        state->home();
        QCOMPARE(state->page(), QStringLiteral("main"));
        allow = true;
        state->open(QStringLiteral("calls"));
        QCOMPARE(state->page(), QStringLiteral("calls"));
    }

    void pageRequestOpensAndResets()
    {
        auto& desktop = DesktopIntegration::instance();
        // One made before the shell existed is taken at start.
        desktop.setPageRequest(QStringLiteral("team-chat"));
        auto state = started();
        QCOMPARE(state->page(), QStringLiteral("team-chat"));
        QCOMPARE(desktop.pageRequest(), std::nullopt);

        state->globalSearch(QStringLiteral("anna"));
        desktop.setPageRequest(QStringLiteral("notifications"));
        QCOMPARE(state->page(), QStringLiteral("notifications"));
        QCOMPARE(state->search(), std::nullopt);
        QCOMPARE(desktop.pageRequest(), std::nullopt);
    }

    // Two events 100 ms apart give one count request, 600 ms after the second.
    void unreadCountAfterBurst()
    {
        m_server.control(QStringLiteral("team-chat-total"), {{QStringLiteral("total"), 3}});
        auto state = started();
        QTRY_COMPARE(state->teamChatUnread(), 3);
        QCOMPARE(test::requestsTo(m_server, kUnreadPath).size(), 1);
        m_server.control(QStringLiteral("clear-requests"));
        m_server.control(QStringLiteral("team-chat-total"), {{QStringLiteral("total"), 120}});

        emitSocket(QStringLiteral("message:read"));
        m_clock.advance(100);
        emitSocket(QStringLiteral("conversation:bump"));
        m_clock.advance(599);
        qint64 remaining = 0;
        QVERIFY(m_clock.pending(QStringLiteral("tc-unread"), &remaining));
        QCOMPARE(remaining, 1);
        QSignalSpy changed(state.get(), &AppShellState::teamChatUnreadChanged);
        m_clock.advance(1);
        QVERIFY(!m_clock.pending(QStringLiteral("tc-unread")));
        QVERIFY(changed.wait());
        QCOMPARE(state->teamChatUnread(), 120);
        QCOMPARE(test::requestsTo(m_server, kUnreadPath).size(), 1);

        // Events of other kinds are ignored.
        emitSocket(QStringLiteral("typing"));
        emitSocket(QStringLiteral("presence"));
        QVERIFY(!m_clock.pending(QStringLiteral("tc-unread")));
    }

    void unreadCountFailureKeepsTheBadge()
    {
        m_server.control(QStringLiteral("team-chat-total"), {{QStringLiteral("total"), 4}});
        auto state = started();
        QTRY_COMPARE(state->teamChatUnread(), 4);
        m_server.control(QStringLiteral("team-chat-total"), {{QStringLiteral("total"), 9}});
        m_server.control(QStringLiteral("fail-next"), {{QStringLiteral("status"), 500}, {QStringLiteral("path"), QStringLiteral("/team-chat/unread-count")}});
        m_server.control(QStringLiteral("clear-requests"));
        test::runTask(state->refreshTcUnread());
        QCOMPARE(test::requestsTo(m_server, kUnreadPath).size(), 1);
        QCOMPARE(state->teamChatUnread(), 4);
    }

    void newMessageText_data()
    {
        QTest::addColumn<QJsonObject>("payload");
        QTest::addColumn<bool>("onTeamChat");
        QTest::addColumn<QString>("text");  // empty: no snack bar

        const QJsonObject named{{"sender_id", 2}, {"first_name", "Davit"}, {"last_name", "Sargsyan"}, {"body", "Hello"}};
        QTest::newRow("name and body") << message(named) << false << "Davit Sargsyan: Hello";
        QTest::newRow("payload is the message") << named << false << "Davit Sargsyan: Hello";
        QTest::newRow("empty body") << message({{"sender_id", 2}, {"first_name", "Davit"}, {"body", ""}}) << false
                                    << "Davit: New message";
        QTest::newRow("last name only") << message({{"sender_id", 2}, {"last_name", "Sargsyan"}, {"body", "Hi"}}) << false
                                        << "Sargsyan: Hi";
        QTest::newRow("no names") << message({{"sender_id", 2}, {"body", "Hi"}}) << false << "New message";
        QTest::newRow("nothing at all") << QJsonObject{} << false << "New message";
        QTest::newRow("sender as text") << message({{"sender_id", "2"}, {"first_name", "Davit"}, {"body", "Hi"}}) << false
                                        << "Davit: Hi";
        QTest::newRow("own message") << message({{"sender_id", 1}, {"first_name", "Anna"}, {"body", "Hi"}}) << false << "";
        QTest::newRow("own message, id as text") << message({{"sender_id", "1"}, {"body", "Hi"}}) << false << "";
        QTest::newRow("team chat on show") << message(named) << true << "";
    }

    void newMessageText()
    {
        QFETCH(QJsonObject, payload);
        QFETCH(bool, onTeamChat);
        QFETCH(QString, text);
        const std::optional<QString> shown = AppShellState::newMessageText(payload, 1, onTeamChat);
        QCOMPARE(shown.value_or(QString()), text);
        QCOMPARE(shown.has_value(), !text.isEmpty());
    }

    // The snack bar is asked for only for other people's messages away from team chat; the count
    // is refreshed either way.
    void newMessageEvents()
    {
        auto state = started();
        QSignalSpy shown(state.get(), &AppShellState::newMessage);
        const QJsonObject fromDavit = message({{"sender_id", 2}, {"first_name", "Davit"}, {"body", "Hi"}});
        emitSocket(QStringLiteral("message:new"), fromDavit);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("Davit: Hi"));
        QVERIFY(m_clock.pending(QStringLiteral("tc-unread")));
        m_clock.advance(AppShellState::kTcRefreshDelayMs);

        emitSocket(QStringLiteral("message:new"), message({{"sender_id", 1}, {"body", "mine"}}));
        state->open(QStringLiteral("team-chat"));
        emitSocket(QStringLiteral("message:new"), fromDavit);
        QCOMPARE(shown.size(), 1);
        QVERIFY(m_clock.pending(QStringLiteral("tc-unread")));
    }

    // From the stand-in's socket to the state: the shell connected it at start.
    void socketEventsReachTheShell()
    {
        m_server.control(QStringLiteral("team-chat-total"), {{QStringLiteral("total"), 1}});
        auto state = started();
        // Opened after start() has returned, so that the first page's calls go out first.
        QVERIFY(!TeamChatSocket::instance().hasSocket());
        QTRY_VERIFY(TeamChatSocket::instance().connected());
        QSignalSpy shown(state.get(), &AppShellState::newMessage);
        m_server.control(QStringLiteral("socket-emit"),
                         {{"event", "message:new"}, {"data", message({{"sender_id", 3}, {"first_name", "Mariam"}, {"body", "Ping"}})}});
        // The event may arrive while the control call itself waits for its answer.
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("Mariam: Ping"));

        // The end of the shell is the end of the socket.
        state.reset();
        QVERIFY(!TeamChatSocket::instance().hasSocket());
    }

    // A shell closed before the event loop turned never opens the chat link.
    void shellGoneBeforeTheLinkOpensLeavesItClosed()
    {
        auto state = started();
        state.reset();
        QCoreApplication::sendPostedEvents();
        QVERIFY(!TeamChatSocket::instance().hasSocket());
    }

    // Signed in without the record: a notice; the next good answer of any call retries by itself.
    void noBootstrapRetriesWhenTheServerAnswers()
    {
        m_server.control(QStringLiteral("fail-next"), {{"status", 500}, {"path", "/app/bootstrap"}, {"count", 2}});
        AppState::resetForTesting();
        test::runTask(AppState::instance().init());
        QCOMPARE(AppState::instance().status(), AuthStatus::signedIn);
        QVERIFY(!AppState::instance().bootstrap());

        auto state = started();
        QCOMPARE(state->notice(), AppShellState::Notice::noBootstrap);
        // The unread count's good answer starts a retry; it fails too, and the notice stays.
        QTRY_COMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/app/bootstrap")).size(), 2);
        QTRY_VERIFY(!state->isRetrying());
        QCOMPARE(state->notice(), AppShellState::Notice::noBootstrap);
        test::runTask(ApiClient::instance().get(QStringLiteral("/app/ping")));
        QTRY_COMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/app/bootstrap")).size(), 3);
        QTRY_COMPARE(state->notice(), AppShellState::Notice::none);
        QVERIFY(AppState::instance().bootstrap());
    }

    void noBootstrapRetryButton()
    {
        m_server.control(QStringLiteral("fail-next"), {{"status", 503}, {"path", "/app/bootstrap"}, {"count", 2}});
        AppState::resetForTesting();
        test::runTask(AppState::instance().init());
        auto state = started();
        QCOMPARE(state->notice(), AppShellState::Notice::noBootstrap);
        QTRY_COMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/app/bootstrap")).size(), 2);
        QTRY_VERIFY(!state->isRetrying());
        state->retryBootstrap();
        QTRY_COMPARE(state->notice(), AppShellState::Notice::none);
        QVERIFY(AppState::instance().bootstrap());
    }

    // The server refuses to renew the session: the program stays signed in and the notice says
    // so; every call refused for that reason (the one the refresh was for, later ones sent with no
    // token) tells one translated text instead of the server's words. A refused read only shows
    // the notice, a refused change and the notice's button ask for the sign-in; a wrong password
    // there is the server's own answer. Signed in again, the notice goes and the next save goes
    // with the new token.
    void refusedRefreshEndsTheSession()
    {
        auto state = started();
        QTRY_COMPARE(test::requestsTo(m_server, kUnreadPath).size(), 1);
        m_server.control(QStringLiteral("expire-token"));
        m_server.control(QStringLiteral("fail-next"), {{"status", 401}, {"path", "/auth/refresh-token"}});
        QSignalSpy asked(state.get(), &AppShellState::signInAgainAsked);
        const auto refusal = [](QCoro::Task<QJsonObject> call) -> std::optional<ApiException> {
            try {
                test::runTask(std::move(call));
            } catch (const ApiException& e) {
                return e;
            }
            return std::nullopt;
        };
        for (const char* path : {"/notifications", "/tasks"}) {
            const std::optional<ApiException> refused = refusal(ApiClient::instance().get(QString::fromLatin1(path)));
            QVERIFY2(refused, path);
            QCOMPARE(refused->kind(), ApiFailure::sessionEnded);
            QCOMPARE(refused->error(), i18n::tr(QStringLiteral("api.sessionEnded")));
            QCOMPARE(refused->status(), std::optional<int>(401));
        }
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/auth/refresh-token")).size(), 1);
        QCOMPARE(state->notice(), AppShellState::Notice::sessionEnded);
        QCOMPARE(AppState::instance().status(), AuthStatus::signedIn);
        QCOMPARE(asked.size(), 0);

        const QJsonObject task{{"title", "Call back"}, {"priority", "medium"}, {"status", "pending"}};
        const std::optional<ApiException> save = refusal(ApiClient::instance().post(QStringLiteral("/tasks"), QJsonValue(task)));
        QVERIFY(save);
        QCOMPARE(save->kind(), ApiFailure::sessionEnded);
        QCOMPARE(asked.size(), 1);
        state->signInAgain();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(state->signInEmail(), test::kDemoEmail);

        QSignalSpy ended(&ApiClient::instance(), &ApiClient::sessionEnded);
        try {
            test::runTask(AppState::instance().login(test::kDemoEmail, QStringLiteral("wrong")));
            QFAIL("a wrong password signed in");
        } catch (const ApiException& e) {
            QCOMPARE(e.kind(), ApiFailure::refused);
            QCOMPARE(e.error(), QStringLiteral("Invalid email or password"));
        }
        QCOMPARE(ended.size(), 0);
        QCOMPARE(state->notice(), AppShellState::Notice::sessionEnded);

        test::runTask(AppState::instance().login(test::kDemoEmail, test::kDemoPassword));
        QCOMPARE(state->notice(), AppShellState::Notice::none);
        QCOMPARE(AppState::instance().status(), AuthStatus::signedIn);
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        test::runTask(ApiClient::instance().post(QStringLiteral("/tasks"), QJsonValue(task)));
        const QList<QJsonObject> sent = test::sent(m_server, QStringLiteral("POST"), QStringLiteral("/tasks"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value("headers").toObject().value("Authorization").toString(),
                 QStringLiteral("Bearer ") + ApiClient::instance().token().value_or(QString()));
    }
};

QTEST_MAIN(ShellStateTest)
#include "test_shell_state.moc"
