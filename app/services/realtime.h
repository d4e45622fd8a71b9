#pragma once

// The live channels: server-sent event streams (SseConnection) and the team-chat socket
// (TeamChatSocket). Both run on the GUI thread's event loop and never throw to their owners.

#include "services/sse_parser.h"
#include "utils/clock.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QNetworkReply;
class QWebSocket;

namespace orvo {

// One server-sent event stream of the server, e.g. "/email/stream", read by the screen that owns
// it. Reconnects by itself after every failure or end of the stream, waiting 2, 4, 8, 16, 32 and
// then 64 s; a successful connection starts the count again. Nothing is sent before connect().
// Without a token it stays down; a new access token (a sign-in again) brings a stream that is
// down back at once.
class SseConnection : public QObject {
    Q_OBJECT
public:
    // `clock` (tests) must outlive the connection; the system clock by default.
    explicit SseConnection(QString path, QObject* parent = nullptr, realtime::Clock* clock = nullptr);
    ~SseConnection() override;

    const QString& path() const { return m_path; }

    // Starts (or restarts) reading at once; cancels a pending reconnection. Does nothing once
    // disposed.
    void connect();
    // Stops for good: no event, no state change and no reconnection after this.
    void dispose();

    bool connected() const { return m_connected; }
    bool isDisposed() const { return m_disposed; }

    // Bounds of one line and one event (tests make them small; the defaults are 8 MiB each). A
    // stream that exceeds one is dropped and reconnected.
    void setLimits(SseParser::Limits limits) { m_limits = limits; }

    // Why the last attempt failed, e.g. "SSE HTTP 401" or "SSE stream ended". Internal: never
    // shown to anybody, and never holds the address or the token.
    const QString& lastFailure() const { return m_lastFailure; }

Q_SIGNALS:
    // Every received event, in order.
    void events(const orvo::SseEvent& event);
    // The connected flag, published only when it changes; dispose() publishes nothing.
    void connectionState(bool connected);

private:
    void run();
    void stopReading();
    void detachReply(bool abort);
    void onMetaData(QNetworkReply* reply);
    void onReadyRead(QNetworkReply* reply);
    void onFinished(QNetworkReply* reply);
    bool checkStatus(QNetworkReply* reply);
    // Parses what arrived; false when this attempt ended (failed, replaced or disposed) meanwhile.
    bool consume(QNetworkReply* reply, const QByteArray& bytes);
    void fail(QNetworkReply* reply, const QString& why, bool abort = true);
    void setConnected(bool on);
    void scheduleReconnect();
    void onTokenChanged();

    QString m_path;
    realtime::Clock* m_clock;
    std::unique_ptr<realtime::Timer> m_reconnectTimer;
    QNetworkReply* m_reply = nullptr;  // the current attempt's request (cleared when it goes)
    SseParser::Limits m_limits;
    SseParser m_parser;
    bool m_statusChecked = false;
    bool m_connected = false;
    bool m_disposed = false;
    bool m_started = false;
    int m_attempt = 0;
    QString m_lastFailure;
};

// The program's one socket.io channel of team chat: Engine.IO 4 / Socket.IO 5 over a WebSocket
// to the server origin, authenticated with the access token held when the socket is created.
// Reconnects by itself after a lost connection (2 s doubling to 30 s, ±50 % jitter); a connection
// the server refuses (a refused handshake, an upgrade answered with 401 or 403) or ends itself
// stays down until the next connect() or a new access token.
class TeamChatSocket : public QObject {
    Q_OBJECT
public:
    static TeamChatSocket& instance();
    // A fresh instance (tests); the old one is deleted. `clock` must outlive the instance.
    static void resetForTesting(realtime::Clock* clock = nullptr);

    // The events forwarded to listeners, in the order they are registered.
    static const QStringList& forwardedEvents();

    // Creates the socket with the current access token, or asks an existing one that is down to
    // connect now; nothing without a token, nothing while connected or connecting.
    void connect();
    // Closes and forgets the socket; ends its reconnection.
    void disconnect();

    bool connected() const { return m_connected; }
    bool hasSocket() const { return m_hasSocket; }

    // Sent at once when connected, else when the socket connects; nothing without a socket.
    void subscribe(qint64 conversationId);
    void emitTyping(qint64 conversationId, bool typing);

    // Bound of one incoming frame or message (default 8 MiB); a larger one drops the link.
    void setMaxMessageBytes(qint64 bytes) { m_maxMessageBytes = bytes; }
    // Tests: stop answering the server's pings, to show that the answers keep the link alive.
    void setAnswerPingsForTesting(bool answer) { m_answerPings = answer; }

    static constexpr int kReconnectDelayMs = 2000;
    static constexpr int kReconnectDelayMaxMs = 30000;
    static constexpr double kRandomization = 0.5;
    static constexpr int kConnectTimeoutMs = 20000;

Q_SIGNALS:
    // One forwarded event: its name and its payload (an empty object for anything but an object).
    void events(const QString& name, const QJsonObject& payload);
    void connectedChanged(bool connected);
    // The server refused the connection (e.g. a bad token), with its message.
    void connectError(const QString& message);

private:
    explicit TeamChatSocket(realtime::Clock* clock);
    ~TeamChatSocket() override;

    enum class Phase { idle, opening, handshaking, open };

    void openTransport();
    void closeTransport(bool sayGoodbye);
    void onText(QWebSocket* ws, const QString& text);
    void onSocketPacket(const QByteArray& data);
    void onTransportLost(QWebSocket* ws);
    void onTransportError(QWebSocket* ws);
    void lose(bool reconnect);
    void setConnected(bool on);
    void onTokenChanged();
    void scheduleReconnect();
    int nextDelay();
    void send(const QByteArray& frame);
    void sendOrQueue(QByteArray frame);

    realtime::Clock* m_clock;
    std::unique_ptr<realtime::Timer> m_reconnectTimer;
    std::unique_ptr<realtime::Timer> m_connectTimer;
    std::unique_ptr<realtime::Timer> m_pingTimer;
    QPointer<QWebSocket> m_ws;
    Phase m_phase = Phase::idle;
    bool m_hasSocket = false;
    bool m_connected = false;
    bool m_answerPings = true;
    QString m_authToken;
    int m_attempts = 0;
    int m_pingDeadlineMs = 45000;
    qint64 m_maxMessageBytes = qint64(8) << 20;
    struct Pending {
        QString name;
        QJsonObject payload;
    };
    QList<Pending> m_early;      // events that came before the server confirmed the connection
    QList<QByteArray> m_outbox;  // frames to send once connected
};

}  // namespace orvo
