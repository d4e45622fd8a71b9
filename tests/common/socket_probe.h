#pragma once

// What the program's team-chat socket delivered, for tests against the stand-in's socket server:
// the events in order, connecting and waiting for the server's "ready", and emitting through test
// control followed by a marker, so that a test knows everything emitted before has arrived.
//
//     test::SocketProbe probe(m_server);
//     TeamChatSocket::resetForTesting(clock);
//     probe.follow();
//     probe.connectAndWait();
//     probe.emitAndSettle({{"event", "message:new"}, {"data", ...}, {"user_id", 1}});
//     QCOMPARE(probe.events.size(), 2);

#include "app_fixture.h"

#include "services/realtime.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtTest>

namespace orvo::test {

class SocketProbe {
public:
    struct Event {
        QString name;
        QJsonObject payload;
    };

    explicit SocketProbe(DevServer& server) : m_server(server) {}
    ~SocketProbe() { stop(); }
    SocketProbe(const SocketProbe&) = delete;
    SocketProbe& operator=(const SocketProbe&) = delete;

    // Records the events of the socket instance there is now (after resetForTesting), from an
    // empty list.
    void follow()
    {
        stop();
        events.clear();
        m_socket = &TeamChatSocket::instance();
        m_connection = QObject::connect(m_socket, &TeamChatSocket::events, m_socket,
                                        [this](const QString& name, const QJsonObject& payload) { events.append({name, payload}); });
    }
    void stop()
    {
        if (m_socket)
            QObject::disconnect(m_connection);
        m_socket = nullptr;
    }

    // Connects and waits until the server has confirmed the connection and its "ready" has
    // arrived (first in the list).
    void connectAndWait()
    {
        TeamChatSocket::instance().connect();
        QTRY_VERIFY(TeamChatSocket::instance().connected());
        QTRY_VERIFY(!events.isEmpty());
        QCOMPARE(events.first().name, QString("ready"));
    }

    // Emits `body` through test control ("socket-emit"), then a "presence" marker to the user
    // `markerUser`, and waits for the marker, which is taken off the list again.
    void emitAndSettle(const QJsonObject& body, qint64 markerUser = 1)
    {
        controlOk(m_server, QStringLiteral("socket-emit"), body);
        settle(markerUser);
    }
    // Waits until everything sent to `markerUser` before now has arrived.
    void settle(qint64 markerUser = 1)
    {
        controlOk(m_server, QStringLiteral("socket-emit"),
                  {{"event", "presence"}, {"data", QJsonObject{{"marker", true}}}, {"user_id", markerUser}});
        QTRY_VERIFY(!events.isEmpty() && events.last().payload.value("marker").toBool());
        events.removeLast();
    }

    // The events of one name, in order.
    QList<QJsonObject> named(const QString& name) const
    {
        QList<QJsonObject> out;
        for (const Event& e : events)
            if (e.name == name)
                out.append(e.payload);
        return out;
    }

    QList<Event> events;

private:
    DevServer& m_server;
    QPointer<TeamChatSocket> m_socket;
    QMetaObject::Connection m_connection;
};

}  // namespace orvo::test
