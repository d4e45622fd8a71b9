// TeamChatSocket against the stand-in's python-socketio server: handshake with the token,
// forwarded events, client messages, reconnection (delays on a fake clock), refusal, ping/pong
// keep-alive, time-outs and bounds.

#include "app_fixture.h"
#include "fake_clock.h"
#include "socket_probe.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "services/realtime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

using namespace orvo;

class TeamChatSocketTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    std::unique_ptr<test::FakeClock> m_clock;
    test::SocketProbe m_probe{m_server};
    QList<test::SocketProbe::Event>& m_events = m_probe.events;

    ApiClient& api() { return ApiClient::instance(); }
    TeamChatSocket& socket() { return TeamChatSocket::instance(); }

    QJsonObject control(const QString& what, const QJsonObject& body = {}) { return test::controlOk(m_server, what, body); }
    QJsonObject clients() { return control("socket-clients").value("data").toObject(); }
    int clientCount() { return clients().value("clients").toArray().size(); }
    int connects() { return clients().value("connects").toInt(); }
    QJsonArray received() { return control("socket-received").value("data").toArray(); }
    // A fresh socket instance; on the fake clock when `fake`, else on the real one.
    void freshSocket(bool fake)
    {
        m_probe.stop();
        m_clock = fake ? std::make_unique<test::FakeClock>() : nullptr;
        TeamChatSocket::resetForTesting(m_clock.get());
        m_probe.follow();
    }
    void connectAndWait() { m_probe.connectAndWait(); }
    void emitAndSettle(const QJsonObject& body) { m_probe.emitAndSettle(body); }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        test::resetApp(m_server);
        control("realtime-reset");
        QTRY_COMPARE(clientCount(), 0);
        control("realtime-reset");  // the count of connections of the last test's late comers
        QVERIFY(test::signInAt(m_server));
        freshSocket(false);
    }
    void cleanup()
    {
        m_probe.stop();
        TeamChatSocket::resetForTesting();
        m_clock.reset();
    }

    // The handshake carries the access token; the server's "ready", sent before it confirmed the
    // connection, is delivered after the connect event, not lost.
    void connectsWithToken()
    {
        QSignalSpy state(&socket(), &TeamChatSocket::connectedChanged);
        QVERIFY(!socket().hasSocket());
        connectAndWait();
        QCOMPARE(state.size(), 1);
        QCOMPARE(m_events.size(), 1);
        QCOMPARE(m_events.first().payload, (QJsonObject{{"user_id", 1}}));
        const QJsonArray list = clients().value("clients").toArray();
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.at(0).toObject().value("token").toString(), *api().token());
        QCOMPARE(list.at(0).toObject().value("user_id").toInt(), 1);
    }

    void forwardsEvents_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QByteArray>("data");  // JSON as sent; empty: no argument at all
        QTest::addColumn<bool>("forwarded");
        QTest::addColumn<QByteArray>("payload");
        for (const QString& name : TeamChatSocket::forwardedEvents())
            QTest::newRow(qPrintable(name)) << name << QByteArray(R"({"conversation_id":3,"id":9,"text":"Բարեւ"})") << true
                                            << QByteArray(R"({"conversation_id":3,"id":9,"text":"Բարեւ"})");
        QTest::newRow("typing as a list") << "typing" << QByteArray("[1,2]") << true << QByteArray("{}");
        QTest::newRow("text payload") << "message:new" << QByteArray(R"("hello")") << true << QByteArray("{}");
        QTest::newRow("number payload") << "presence" << QByteArray("5") << true << QByteArray("{}");
        QTest::newRow("no payload") << "conversation:bump" << QByteArray() << true << QByteArray("{}");
        QTest::newRow("unknown event") << "message:unknown" << QByteArray("{}") << false << QByteArray();
    }
    void forwardsEvents()
    {
        QFETCH(QString, event);
        QFETCH(QByteArray, data);
        QFETCH(bool, forwarded);
        QFETCH(QByteArray, payload);
        connectAndWait();
        m_events.clear();
        QJsonObject body{{"event", event}, {"user_id", 1}};
        if (!data.isEmpty())
            body.insert("data", QJsonDocument::fromJson("[" + data + "]").array().at(0));
        emitAndSettle(body);
        if (!forwarded) {
            QCOMPARE(m_events.size(), 0);
            return;
        }
        QCOMPARE(m_events.size(), 1);
        QCOMPARE(m_events.at(0).name, event);
        QCOMPARE(m_events.at(0).payload, QJsonDocument::fromJson(payload).object());
    }

    void oneSocketForManyConnects()
    {
        socket().connect();
        socket().connect();  // while connecting
        QTRY_VERIFY(socket().connected());
        socket().connect();  // while connected
        QTRY_VERIFY(!m_events.isEmpty());
        emitAndSettle({{"event", "message:new"}, {"data", QJsonObject{{"id", 1}}}, {"user_id", 1}});
        QCOMPARE(connects(), 1);
        QCOMPARE(clientCount(), 1);
        QCOMPARE(m_events.size(), 2);  // "ready" and the message, each once
    }

    // Client messages reach the server; those sent while connecting wait for the connection.
    // A subscription joins the conversation's room, so its events reach us.
    void clientMessages()
    {
        socket().subscribe(8);  // no socket yet: dropped
        socket().emitTyping(8, true);
        socket().connect();
        socket().subscribe(7);
        socket().emitTyping(7, true);
        QTRY_VERIFY(socket().connected());
        socket().emitTyping(7, false);
        QTRY_COMPARE(received().size(), 3);
        const QJsonArray r = received();
        QCOMPARE(r.at(0).toObject().value("event").toString(), QString("subscribe"));
        QCOMPARE(r.at(0).toObject().value("data").toObject(), (QJsonObject{{"conversation_id", 7}}));
        QCOMPARE(r.at(1).toObject().value("data").toObject(), (QJsonObject{{"conversation_id", 7}, {"is_typing", true}}));
        QCOMPARE(r.at(2).toObject().value("data").toObject(), (QJsonObject{{"conversation_id", 7}, {"is_typing", false}}));
        QCOMPARE(r.at(2).toObject().value("user_id").toInt(), 1);

        m_events.clear();
        control("socket-emit", {{"event", "message:new"}, {"data", QJsonObject{{"conversation_id", 7}}}, {"room", "conversation:7"}});
        emitAndSettle({{"event", "message:new"}, {"data", QJsonObject{{"conversation_id", 9}}}, {"room", "conversation:9"}});
        QCOMPARE(m_events.size(), 1);
        QCOMPARE(m_events.at(0).payload.value("conversation_id").toInt(), 7);

        // After disconnect nothing is sent, until the next connect.
        socket().disconnect();
        QVERIFY(!socket().connected());
        socket().subscribe(10);
        socket().emitTyping(10, true);
        QTRY_COMPARE(clientCount(), 0);
        socket().connect();
        QTRY_VERIFY(socket().connected());
        socket().subscribe(11);
        QTRY_COMPARE(received().size(), 4);
        QCOMPARE(received().at(3).toObject().value("data").toObject(), (QJsonObject{{"conversation_id", 11}}));
    }

    // A lost link comes back by itself after the reconnection delay.
    void reconnectsAfterDrop()
    {
        freshSocket(true);
        QSignalSpy state(&socket(), &TeamChatSocket::connectedChanged);
        connectAndWait();
        control("socket-drop", {{"how", "transport"}});
        QTRY_VERIFY(!socket().connected());
        qint64 delay = 0;
        QVERIFY(m_clock->pending("reconnect", &delay));
        QVERIFY2(delay >= 1000 && delay <= 3000, qPrintable(QString::number(delay)));
        m_clock->advance(delay);
        QTRY_VERIFY(socket().connected());
        QCOMPARE(connects(), 2);
        QCOMPARE(state.size(), 3);
        QTRY_COMPARE(clientCount(), 1);
        // Events still arrive on the new link.
        m_events.clear();
        emitAndSettle({{"event", "message:read"}, {"data", QJsonObject{{"conversation_id", 2}}}, {"user_id", 1}});
        QCOMPARE(m_events.size(), 1);
    }

    // When the server itself ends the session (its disconnect packet) the socket comes back by
    // itself after the usual delay, with the same token, and events flow again.
    void serverDisconnectReconnects()
    {
        freshSocket(true);
        const QString token = *api().token();
        connectAndWait();
        control("socket-drop", {{"how", "namespace"}});
        QTRY_VERIFY(!socket().connected());
        qint64 delay = 0;
        QVERIFY(m_clock->pending("reconnect", &delay));
        QVERIFY2(delay >= 1000 && delay <= 3000, qPrintable(QString::number(delay)));
        m_clock->advance(delay);
        QTRY_VERIFY(socket().connected());
        QCOMPARE(connects(), 2);
        QTRY_COMPARE(clientCount(), 1);
        QCOMPARE(clients().value("clients").toArray().at(0).toObject().value("token").toString(), token);
        m_events.clear();
        emitAndSettle({{"event", "message:new"}, {"data", QJsonObject{{"id", 5}}}, {"user_id", 1}});
        QCOMPARE(m_events.size(), 1);
    }

    void disconnectStopsReconnection()
    {
        freshSocket(true);
        QSignalSpy state(&socket(), &TeamChatSocket::connectedChanged);
        connectAndWait();
        socket().disconnect();
        QVERIFY(!socket().connected());
        QVERIFY(!socket().hasSocket());
        QTRY_COMPARE(clientCount(), 0);
        QVERIFY(!m_clock->pending("reconnect"));
        QCOMPARE(state.size(), 2);

        // Also while waiting to reconnect after a lost link.
        connectAndWait();
        control("socket-drop");
        QTRY_VERIFY(m_clock->pending("reconnect"));
        socket().disconnect();
        QVERIFY(!m_clock->pending("reconnect"));
        m_clock->advance(60000);
        QCOMPARE(connects(), 2);
        QVERIFY(!socket().connected());
    }

    // python-socketio pings every 200 ms and gives up after 200 ms more without an answer: the
    // link lives on for many of its time-outs while we answer, and dies when we stop.
    void pingPongKeepsLinkAlive()
    {
        control("socket-ping", {{"interval", 0.2}, {"timeout", 0.2}});
        QSignalSpy state(&socket(), &TeamChatSocket::connectedChanged);
        connectAndWait();
        QVERIFY(!state.wait(2500));
        QVERIFY(socket().connected());
        QCOMPARE(connects(), 1);
        QCOMPARE(clientCount(), 1);

        socket().setAnswerPingsForTesting(false);
        QTRY_VERIFY_WITH_TIMEOUT(!socket().connected(), 5000);
    }

    // A server that stops pinging is taken for gone after its interval plus time-out.
    void silentServerIsGivenUp()
    {
        freshSocket(true);
        connectAndWait();
        qint64 deadline = 0;
        QVERIFY(m_clock->pending("ping", &deadline));
        QCOMPARE(deadline, qint64(45000));  // 25 s interval + 20 s time-out of the stand-in
        m_clock->advance(deadline);
        QVERIFY(!socket().connected());
        QVERIFY(m_clock->pending("reconnect"));
    }

    // A refused handshake (here an expired token) reports the server's message, sets the flag
    // false and is not retried with the same token by itself; connect() tries again.
    void refusedToken()
    {
        freshSocket(true);
        QSignalSpy errors(&socket(), &TeamChatSocket::connectError);
        control("expire-token");
        socket().connect();
        QTRY_COMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), QString("Token expired"));
        QVERIFY(!socket().connected());
        QVERIFY(!m_clock->pending("reconnect"));
        QCOMPARE(clientCount(), 0);
        QVERIFY(m_events.isEmpty());
        socket().connect();
        QTRY_COMPARE(errors.size(), 2);

        // Signed in again (the shell closes and reopens): a new socket with the new token.
        socket().disconnect();
        QVERIFY(test::signInAt(m_server));
        socket().connect();
        QTRY_VERIFY(socket().connected());
        QCOMPARE(clients().value("clients").toArray().at(0).toObject().value("token").toString(), *api().token());
    }

    // A refused link comes back by itself once the session has a new token (a refresh, or a new
    // sign-in), without waiting for the shell to connect again.
    void newTokenRevivesRefusedLink()
    {
        freshSocket(true);
        QSignalSpy errors(&socket(), &TeamChatSocket::connectError);
        control("expire-token");
        socket().connect();
        QTRY_COMPARE(errors.size(), 1);
        QVERIFY(!socket().connected());
        QVERIFY(test::signInAt(m_server));
        QTRY_VERIFY(socket().connected());
        QCOMPARE(clients().value("clients").toArray().at(0).toObject().value("token").toString(), *api().token());
    }

    // An upgrade the server answers with 401 or 403 refuses the session itself: like a refused
    // handshake, the link is not retried with the same token and comes back with a new one. Other
    // statuses are a server away for a moment, retried after the delay.
    void refusedUpgrade_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("waitsForToken");
        QTest::newRow("401") << 401 << true;
        QTest::newRow("403") << 403 << true;
        QTest::newRow("503") << 503 << false;
    }
    void refusedUpgrade()
    {
        QFETCH(int, status);
        QFETCH(bool, waitsForToken);
        freshSocket(true);
        QSignalSpy errors(&socket(), &TeamChatSocket::connectError);
        control("socket-refuse", {{"how", "http"}, {"status", status}});
        socket().connect();
        if (!waitsForToken) {
            QTRY_VERIFY(m_clock->pending("reconnect"));
            QCOMPARE(errors.size(), 0);
            return;
        }
        QTRY_COMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("HTTP %1").arg(status));
        QVERIFY(!socket().connected());
        QVERIFY(!m_clock->pending("reconnect"));
        QVERIFY(test::signInAt(m_server));
        QTRY_VERIFY(socket().connected());
        QCOMPARE(clients().value("clients").toArray().at(0).toObject().value("token").toString(), *api().token());
    }

    void noTokenCreatesNothing()
    {
        test::runTask(api().clearSession());
        socket().connect();
        QVERIFY(!socket().hasSocket());
        QVERIFY(test::signInAt(m_server));
        socket().connect();
        QVERIFY(socket().hasSocket());
        QTRY_VERIFY(socket().connected());
    }

    // Delays between attempts: doubling from 2 s, moved by up to half either way (one random
    // number decides the amount and the side), at most 30 s; a connection starts them over.
    void reconnectDelays_data()
    {
        QTest::addColumn<double>("random");
        QTest::addColumn<QList<int>>("delays");
        QTest::newRow("no jitter") << 0.0 << QList<int>{2000, 4000, 8000, 16000, 30000, 30000};
        QTest::newRow("longer") << 0.55 << QList<int>{2550, 5100, 10200, 20400, 30000, 30000};
        QTest::newRow("shorter") << 0.45 << QList<int>{1550, 3100, 6200, 12400, 24800, 30000};
        QTest::newRow("almost one") << 0.999 << QList<int>{2999, 5998, 11996, 23992, 30000, 30000};
    }
    void reconnectDelays()
    {
        QFETCH(double, random);
        QFETCH(QList<int>, delays);
        freshSocket(true);
        m_clock->randomValue = random;
        control("socket-refuse", {{"how", "http"}, {"count", delays.size()}});
        socket().connect();
        for (int i = 0; i < delays.size(); ++i) {
            QTRY_COMPARE(m_clock->starts("reconnect").size(), i + 1);
            QCOMPARE(m_clock->starts("reconnect").at(i), delays.at(i));
            m_clock->advance(delays.at(i));
        }
        QTRY_VERIFY(socket().connected());
        control("socket-drop");
        QTRY_COMPARE(m_clock->starts("reconnect").size(), delays.size() + 1);
        QCOMPARE(m_clock->starts("reconnect").last(), delays.first());
    }

    // A server that accepts the connection and never answers is given up after 20 s.
    void connectTimeout()
    {
        freshSocket(true);
        control("socket-refuse", {{"how", "stall"}});
        socket().connect();
        QCOMPARE(m_clock->starts("connect-timeout"), QList<int>{20000});
        QTRY_COMPARE(clients().value("pending_refusals").toInt(), 0);  // the server holds our request
        m_clock->advance(19999);
        QVERIFY(!m_clock->pending("reconnect"));
        m_clock->advance(1);
        QVERIFY(m_clock->pending("reconnect"));
        QVERIFY(!socket().connected());
        m_clock->advance(3000);
        QTRY_VERIFY(socket().connected());
    }

    // A message beyond the bound drops the link (no memory is spent on it) and it reconnects.
    void oversizedMessageReconnects()
    {
        freshSocket(true);
        socket().setMaxMessageBytes(64 * 1024);
        connectAndWait();
        control("socket-emit", {{"event", "message:new"}, {"data", QJsonObject{{"text", QString(100000, 'x')}}}, {"user_id", 1}});
        QTRY_VERIFY(!socket().connected());
        QCOMPARE(m_events.size(), 1);  // only "ready"
        qint64 delay = 0;
        QVERIFY(m_clock->pending("reconnect", &delay));
        m_clock->advance(delay);
        QTRY_VERIFY(socket().connected());
        emitAndSettle({{"event", "message:new"}, {"data", QJsonObject{{"text", "small"}}}, {"user_id", 1}});
        QCOMPARE(m_events.last().payload.value("text").toString(), QString("small"));
    }
};

QTEST_MAIN(TeamChatSocketTest)
#include "test_team_chat_socket.moc"
