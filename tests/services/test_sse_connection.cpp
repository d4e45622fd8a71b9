// SseConnection against the stand-in server: events, headers, failures and the reconnection
// delays (on a fake clock), sign-out, disposal, restarts and bounds.

#include "app_fixture.h"
#include "fake_clock.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "services/realtime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

using namespace orvo;

namespace {

const char* const kPaths[] = {"/sse/calls", "/email/stream", "/social-accounts/messages/stream"};

}  // namespace

class SseConnectionTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    test::FakeClock* m_clock = nullptr;

    ApiClient& api() { return ApiClient::instance(); }

    QJsonObject control(const QString& what, const QJsonObject& body = {}) { return test::controlOk(m_server, what, body); }
    int openStreams()
    {
        return control("sse-streams").value("data").toArray().size();
    }
    int push(const QJsonObject& body)
    {
        return control("sse-push", body).value("data").toObject().value("reached").toInt();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        test::resetApp(m_server);
        control("realtime-reset");
        QTRY_COMPARE(openStreams(), 0);
        QVERIFY(test::signInAt(m_server));
        m_clock = new test::FakeClock;
    }
    void cleanup()
    {
        delete m_clock;
        m_clock = nullptr;
    }

    void deliversEvents_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stream");
        QTest::newRow("calls") << kPaths[0] << "calls";
        QTest::newRow("email") << kPaths[1] << "email";
        QTest::newRow("social") << kPaths[2] << "social";
    }
    void deliversEvents()
    {
        QFETCH(QString, path);
        QFETCH(QString, stream);
        SseConnection conn(path, nullptr, m_clock);
        QSignalSpy events(&conn, &SseConnection::events);
        QSignalSpy state(&conn, &SseConnection::connectionState);
        QVERIFY(!conn.connected());
        conn.connect();
        QTRY_VERIFY(conn.connected());
        QCOMPARE(state.size(), 1);
        QCOMPARE(state.at(0).at(0).toBool(), true);

        QCOMPARE(push({{"stream", stream}, {"event", "call_new"}, {"data", QJsonObject{{"id", 7}, {"call_status", "ringing"}}}}), 1);
        QCOMPARE(push({{"stream", stream}, {"data", QJsonArray{1, 2}}}), 1);
        QCOMPARE(push({{"stream", stream}, {"raw", "event: new_message\ndata: {\"a\":\ndata: \"\xd5\x80\"}\n\n"}}), 1);
        QTRY_COMPARE(events.size(), 3);
        const auto first = events.at(0).at(0).value<SseEvent>();
        QCOMPARE(first.name, QString("call_new"));
        QCOMPARE(first.data, (QJsonObject{{"id", 7}, {"call_status", "ringing"}}));
        const auto second = events.at(1).at(0).value<SseEvent>();
        QCOMPARE(second.name, QString("message"));
        QCOMPARE(second.data, QJsonObject());
        const auto third = events.at(2).at(0).value<SseEvent>();
        QCOMPARE(third.name, QString("new_message"));
        QCOMPARE(third.data, (QJsonObject{{"a", QString::fromUtf8("\xd5\x80")}}));

        // The token travels in the query alone: no credentials or language header.
        const QJsonArray requests = control("sse-requests").value("data").toArray();
        QCOMPARE(requests.size(), 1);
        const QJsonObject r = requests.at(0).toObject();
        QCOMPARE(r.value("stream").toString(), stream);
        QCOMPARE(r.value("query_keys").toArray(), QJsonArray{"token"});
        QCOMPARE(r.value("accept").toString(), QString("text/event-stream"));
        QCOMPARE(r.value("cache_control").toString(), QString("no-cache"));
        QVERIFY(r.value("authorization").isNull());
        QVERIFY(r.value("x_language").isNull());
        QCOMPARE(state.size(), 1);
    }

    // A refused stream is retried: 2, 4, 8, 16, 32, then 64 s for every later failure; one
    // successful connection starts the count again.
    void backoff()
    {
        control("fail-next", {{"path", "/sse/calls"}, {"status", 503}, {"raw", "busy"}, {"count", 7}});
        SseConnection conn("/sse/calls", nullptr, m_clock);
        QSignalSpy state(&conn, &SseConnection::connectionState);
        conn.connect();
        const QList<int> expected{2000, 4000, 8000, 16000, 32000, 64000, 64000};
        for (int i = 0; i < expected.size(); ++i) {
            QTRY_COMPARE(m_clock->starts("reconnect").size(), i + 1);
            QCOMPARE(m_clock->starts("reconnect").at(i), expected.at(i));
            QCOMPARE(conn.lastFailure(), QString("SSE HTTP 503"));
            // Nothing happens before the delay is over.
            m_clock->advance(expected.at(i) - 1);
            QCOMPARE(m_clock->starts("reconnect").size(), i + 1);
            m_clock->advance(1);
        }
        QTRY_VERIFY(conn.connected());
        QCOMPARE(state.size(), 1);  // failures before the first connection publish nothing

        control("sse-drop");
        QTRY_COMPARE(m_clock->starts("reconnect").size(), 8);
        QCOMPARE(m_clock->starts("reconnect").last(), 2000);
        QCOMPARE(conn.lastFailure(), QString("SSE stream ended"));
        QCOMPARE(state.size(), 2);
        QCOMPARE(state.at(1).at(0).toBool(), false);
        m_clock->advance(2000);
        QTRY_VERIFY(conn.connected());
    }

    // A refusal by the server is a failure like any other; its description stays internal and
    // never carries the token.
    void refusals_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("expire");
        QTest::addColumn<QString>("failure");
        QTest::newRow("expired token") << "demo@orvo.example" << "demo1234" << true << "SSE HTTP 401";
        QTest::newRow("no permission") << "manager@orvo.example" << "manager1234" << false << "SSE HTTP 403";
    }
    void refusals()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, expire);
        QFETCH(QString, failure);
        QVERIFY(test::signInAt(m_server, email, password));
        if (expire)
            control("expire-token");
        SseConnection conn("/sse/calls", nullptr, m_clock);
        QSignalSpy events(&conn, &SseConnection::events);
        conn.connect();
        QTRY_COMPARE(m_clock->starts("reconnect"), QList<int>{2000});
        QCOMPARE(conn.lastFailure(), failure);
        QVERIFY(!conn.lastFailure().contains(*api().token()));
        QVERIFY(!conn.connected());
        QCOMPARE(events.size(), 0);
    }

    void withoutTokenNothingIsSent()
    {
        test::runTask(api().clearSession());
        SseConnection conn("/email/stream", nullptr, m_clock);
        QSignalSpy state(&conn, &SseConnection::connectionState);
        conn.connect();
        QVERIFY(!conn.connected());
        QVERIFY(m_clock->started.isEmpty());
        QVERIFY(!m_clock->pending("reconnect"));
        // Signed in again, the stream starts by itself with the new token.
        QVERIFY(test::signInAt(m_server));
        QTRY_VERIFY(conn.connected());
        QCOMPARE(control("sse-requests").value("data").toArray().size(), 1);
    }

    // After sign-out a lost stream schedules its reconnection as usual, but that attempt finds no
    // token: nothing is sent and nothing more is scheduled.
    void signOutStopsReconnection()
    {
        SseConnection conn("/email/stream", nullptr, m_clock);
        QSignalSpy state(&conn, &SseConnection::connectionState);
        conn.connect();
        QTRY_VERIFY(conn.connected());
        test::runTask(api().clearSession());
        control("sse-drop");
        QTRY_COMPARE(m_clock->starts("reconnect"), QList<int>{2000});
        QCOMPARE(state.size(), 2);
        m_clock->advance(2000);
        QCOMPARE(m_clock->starts("reconnect"), QList<int>{2000});
        QVERIFY(!m_clock->pending("reconnect"));
        QVERIFY(!conn.connected());
        QCOMPARE(control("sse-requests").value("data").toArray().size(), 1);
        QCOMPARE(state.size(), 2);
    }

    // Disposing while a stream is open ends it without an event, a reconnection or a false state,
    // even from inside a listener with more events of the same piece still to come.
    void disposeMidStream()
    {
        auto* conn = new SseConnection("/sse/calls", nullptr, m_clock);
        SseConnection witness("/sse/calls", nullptr, m_clock);
        QStringList seen;
        QObject::connect(conn, &SseConnection::events, conn, [&seen, conn](const SseEvent& e) {
            seen << e.name;
            conn->dispose();
        });
        QSignalSpy state(conn, &SseConnection::connectionState);
        QSignalSpy witnessed(&witness, &SseConnection::events);
        conn->connect();
        witness.connect();
        QTRY_VERIFY(conn->connected() && witness.connected());
        QCOMPARE(push({{"raw", "event: one\ndata: {}\n\nevent: two\ndata: {}\n\n"}}), 2);
        QTRY_COMPARE(witnessed.size(), 2);
        QCOMPARE(seen, QStringList{"one"});
        QVERIFY(conn->isDisposed());
        QVERIFY(!conn->connected());
        // The server lets the stream go; later events reach only the witness.
        QTRY_COMPARE(openStreams(), 1);
        push({{"event", "three"}, {"data", QJsonObject{}}});
        QTRY_COMPARE(witnessed.size(), 3);
        QCOMPARE(seen, QStringList{"one"});
        QCOMPARE(state.size(), 1);
        QCOMPARE(m_clock->starts("reconnect").size(), 0);
        conn->connect();  // a disposed connection stays disposed
        QVERIFY(!conn->connected());
        QCOMPARE(control("sse-requests").value("data").toArray().size(), 2);
        delete conn;
    }

    // Deleting a connection mid-stream from its own listener is safe too.
    void deletedByListener()
    {
        auto* conn = new SseConnection("/sse/calls", nullptr, m_clock);
        QPointer<SseConnection> guard(conn);
        QObject::connect(conn, &SseConnection::events, conn, [conn](const SseEvent&) { delete conn; });
        conn->connect();
        QTRY_VERIFY(guard && guard->connected());
        push({{"raw", "data: {}\n\ndata: {}\n\n"}});
        QTRY_VERIFY(!guard);
        QTRY_COMPARE(openStreams(), 0);
        QCOMPARE(m_clock->starts("reconnect").size(), 0);
    }

    // connect() while waiting to reconnect connects at once and cancels the waiting attempt:
    // when its time comes nothing more is sent.
    void connectDuringTheWaitCancelsIt()
    {
        control("fail-next", {{"path", "/email/stream"}, {"status", 503}, {"raw", "busy"}, {"count", 1}});
        SseConnection conn("/email/stream", nullptr, m_clock);
        QSignalSpy events(&conn, &SseConnection::events);
        QSignalSpy state(&conn, &SseConnection::connectionState);
        conn.connect();
        QTRY_VERIFY(m_clock->pending("reconnect"));
        QCOMPARE(m_clock->starts("reconnect"), QList<int>{2000});
        conn.connect();
        QVERIFY(!m_clock->pending("reconnect"));
        QTRY_VERIFY(conn.connected());
        m_clock->advance(64000);
        QCOMPARE(m_clock->starts("reconnect"), QList<int>{2000});
        // The stream opened by connect() is the one that carries the next event.
        QCOMPARE(push({{"stream", "email"}, {"event", "new_email"}, {"data", QJsonObject{{"id", 3}}}}), 1);
        QTRY_COMPARE(events.size(), 1);
        QCOMPARE(control("sse-requests").value("data").toArray().size(), 1);  // the refusal is not a stream
        QCOMPARE(state.size(), 1);
        QVERIFY(conn.connected());
    }

    // connect() on an open stream restarts it: the old one ends silently.
    void restartIsSilent()
    {
        SseConnection conn("/social-accounts/messages/stream", nullptr, m_clock);
        QSignalSpy events(&conn, &SseConnection::events);
        QSignalSpy state(&conn, &SseConnection::connectionState);
        conn.connect();
        QTRY_VERIFY(conn.connected());
        conn.connect();
        QTRY_COMPARE(control("sse-requests").value("data").toArray().size(), 2);
        QTRY_COMPARE(openStreams(), 1);
        QCOMPARE(push({{"event", "new_message"}, {"data", QJsonObject{{"n", 1}}}}), 1);
        QTRY_COMPARE(events.size(), 1);
        QCOMPARE(state.size(), 1);
        QVERIFY(conn.connected());
        QCOMPARE(m_clock->starts("reconnect").size(), 0);
    }

    // A line or an event beyond the bounds drops the stream (the events before it still arrive)
    // and connects again; data of an event the stream never closed is dropped with it.
    void boundsAndEndOfStream_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<bool>("drop");  // end the stream from the server after writing
        QTest::addColumn<int>("delivered");
        QTest::addColumn<QString>("failure");
        QTest::newRow("line too long") << "data: {}\n\ndata: " + QByteArray(20000, 'x') << false << 1 << "SSE line too long";
        QTest::newRow("event too large") << "data: {}\n\n" + QByteArray("data: 0123456789012345678901234567890123456789\n").repeated(300) << false << 1
                                         << "SSE event too large";
        QTest::newRow("unfinished event at the end") << QByteArray("data: {}\n\nevent: late\ndata: {\"a\":1}\n") << true << 1 << "SSE stream ended";
    }
    void boundsAndEndOfStream()
    {
        QFETCH(QByteArray, raw);
        QFETCH(bool, drop);
        QFETCH(int, delivered);
        QFETCH(QString, failure);
        SseConnection conn("/email/stream", nullptr, m_clock);
        conn.setLimits({8192, 8192});
        QSignalSpy events(&conn, &SseConnection::events);
        QSignalSpy state(&conn, &SseConnection::connectionState);
        conn.connect();
        QTRY_VERIFY(conn.connected());
        push({{"raw", QString::fromUtf8(raw)}});
        if (drop)
            control("sse-drop");
        QTRY_COMPARE(m_clock->starts("reconnect"), QList<int>{2000});
        QCOMPARE(conn.lastFailure(), failure);
        QCOMPARE(events.size(), delivered);
        QCOMPARE(state.size(), 2);
        QTRY_COMPARE(openStreams(), 0);
        m_clock->advance(2000);
        QTRY_VERIFY(conn.connected());
        push({{"event", "after"}, {"data", QJsonObject{}}});
        QTRY_COMPARE(events.size(), delivered + 1);
        QCOMPARE(events.last().at(0).value<SseEvent>().name, QString("after"));
    }
};

QTEST_MAIN(SseConnectionTest)
#include "test_sse_connection.moc"
