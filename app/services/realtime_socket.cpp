// TeamChatSocket: a socket.io client over QWebSocket (Engine.IO 4, Socket.IO 5, default
// namespace), with the reconnection and time-outs of the usual socket.io clients.

#include "services/realtime.h"

#include "api/api_client.h"
#include "services/socket_codec.h"

#include <QJsonArray>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <algorithm>
#include <cmath>

namespace orvo {

namespace {

TeamChatSocket*& slot()
{
    static TeamChatSocket* s = nullptr;
    return s;
}

// Events held while the server has not yet confirmed the connection, and frames waiting for it:
// a server (or a caller) that floods them is cut off rather than allowed to fill memory.
constexpr qsizetype kMaxEarlyEvents = 10000;
constexpr qsizetype kMaxOutbox = 1000;
// A closed socket gets this long to say goodbye before it is deleted.
constexpr int kGoodbyeMs = 3000;

QUrl socketUrl(const QString& origin)
{
    QUrl url(origin);
    url.setScheme(url.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setPath(QStringLiteral("/socket.io/"));
    url.setQuery(QStringLiteral("EIO=4&transport=websocket"));
    url.setFragment(QString());
    return url;
}

}  // namespace

TeamChatSocket& TeamChatSocket::instance()
{
    if (!slot())
        slot() = new TeamChatSocket(&realtime::systemClock());
    return *slot();
}

void TeamChatSocket::resetForTesting(realtime::Clock* clock)
{
    delete slot();
    slot() = new TeamChatSocket(clock ? clock : &realtime::systemClock());
}

const QStringList& TeamChatSocket::forwardedEvents()
{
    static const QStringList names{
        QStringLiteral("ready"),
        QStringLiteral("message:new"),
        QStringLiteral("message:edited"),
        QStringLiteral("message:deleted"),
        QStringLiteral("message:reaction"),
        QStringLiteral("message:read"),
        QStringLiteral("conversation:created"),
        QStringLiteral("conversation:updated"),
        QStringLiteral("conversation:bump"),
        QStringLiteral("conversation:left"),
        QStringLiteral("member:left"),
        QStringLiteral("presence"),
        QStringLiteral("typing"),
    };
    return names;
}

TeamChatSocket::TeamChatSocket(realtime::Clock* clock)
    : m_clock(clock)
    , m_reconnectTimer(clock->createTimer(QStringLiteral("reconnect")))
    , m_connectTimer(clock->createTimer(QStringLiteral("connect-timeout")))
    , m_pingTimer(clock->createTimer(QStringLiteral("ping")))
{
    m_reconnectTimer->onTimeout = [this] {
        if (m_hasSocket && m_phase == Phase::idle)
            openTransport();
    };
    // No confirmed connection in time, or the server stopped pinging: the link is dead.
    m_connectTimer->onTimeout = [this] { lose(true); };
    m_pingTimer->onTimeout = [this] { lose(true); };
}

TeamChatSocket::~TeamChatSocket()
{
    if (QWebSocket* ws = m_ws) {
        m_ws = nullptr;
        QObject::disconnect(ws, nullptr, this, nullptr);
    }
    // The web socket is our child and goes with us.
}

void TeamChatSocket::connect()
{
    const std::optional<QString> token = ApiClient::instance().token();
    if (!token || token->isEmpty())
        return;
    QObject::connect(&ApiClient::instance(), &ApiClient::tokenChanged, this, &TeamChatSocket::onTokenChanged,
                     Qt::UniqueConnection);
    if (!m_hasSocket) {
        m_hasSocket = true;
        // Reconnections use it too, until the session's token changes.
        m_authToken = *token;
        m_attempts = 0;
        openTransport();
        return;
    }
    if (m_phase != Phase::idle)
        return;  // connected, or on its way
    m_reconnectTimer->stop();
    openTransport();
}

void TeamChatSocket::onTokenChanged()
{
    const std::optional<QString> token = ApiClient::instance().token();
    if (!m_hasSocket || !token || token->isEmpty() || *token == m_authToken)
        return;
    // A refreshed or new token: later handshakes use it, and a link that was refused or is
    // waiting out its back-off tries again at once instead of staying down.
    m_authToken = *token;
    if (m_phase != Phase::idle)
        return;
    m_reconnectTimer->stop();
    m_attempts = 0;
    openTransport();
}

void TeamChatSocket::disconnect()
{
    if (m_hasSocket) {
        m_hasSocket = false;
        m_reconnectTimer->stop();
        m_outbox.clear();
        m_early.clear();
        m_authToken.clear();
        closeTransport(true);
    }
    setConnected(false);
}

void TeamChatSocket::subscribe(qint64 conversationId)
{
    if (!m_hasSocket)
        return;
    const QJsonObject payload{{QStringLiteral("conversation_id"), conversationId}};
    sendOrQueue(sio::eventFrame(QStringLiteral("subscribe"), payload));
}

void TeamChatSocket::emitTyping(qint64 conversationId, bool typing)
{
    if (!m_hasSocket)
        return;
    const QJsonObject payload{{QStringLiteral("conversation_id"), conversationId}, {QStringLiteral("is_typing"), typing}};
    sendOrQueue(sio::eventFrame(QStringLiteral("typing"), payload));
}

void TeamChatSocket::openTransport()
{
    closeTransport(false);
    m_phase = Phase::opening;
    auto* ws = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    ws->setMaxAllowedIncomingFrameSize(quint64(m_maxMessageBytes));
    ws->setMaxAllowedIncomingMessageSize(quint64(m_maxMessageBytes));
    m_ws = ws;
    QObject::connect(ws, &QWebSocket::textMessageReceived, this, [this, ws](const QString& text) { onText(ws, text); });
    QObject::connect(ws, &QWebSocket::disconnected, this, [this, ws] { onTransportLost(ws); });
    QObject::connect(ws, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this, ws](QAbstractSocket::SocketError) { onTransportLost(ws); });
    // Binary frames would carry attachments of binary events; no chat event has any.
    m_connectTimer->start(kConnectTimeoutMs);
    ws->open(QNetworkRequest(socketUrl(ApiClient::instance().baseUrl())));
}

void TeamChatSocket::closeTransport(bool sayGoodbye)
{
    m_connectTimer->stop();
    m_pingTimer->stop();
    const Phase phase = m_phase;
    m_phase = Phase::idle;
    QWebSocket* ws = m_ws;
    m_ws = nullptr;
    if (!ws)
        return;
    QObject::disconnect(ws, nullptr, this, nullptr);
    if (sayGoodbye && ws->state() == QAbstractSocket::ConnectedState) {
        // Leave the namespace and close the WebSocket properly, then let the socket go once the
        // server has answered the close (or after a grace period).
        if (phase == Phase::open)
            ws->sendTextMessage(QString::fromUtf8(sio::disconnectFrame()));
        QObject::connect(ws, &QWebSocket::disconnected, ws, &QObject::deleteLater);
        QTimer::singleShot(kGoodbyeMs, ws, &QObject::deleteLater);
        ws->close(QWebSocketProtocol::CloseCodeNormal);
        return;
    }
    ws->abort();
    ws->deleteLater();
}

void TeamChatSocket::onText(QWebSocket* ws, const QString& text)
{
    if (ws != m_ws)
        return;
    const std::optional<sio::EioPacket> packet = sio::decodeEio(text.toUtf8());
    if (!packet)
        return;
    switch (packet->type) {
    case sio::EioType::open: {
        if (m_phase != Phase::opening)
            return;
        const std::optional<sio::EioOpen> open = sio::decodeOpen(packet->data);
        if (!open) {
            lose(true);
            return;
        }
        m_pingDeadlineMs = open->pingInterval + open->pingTimeout;
        m_pingTimer->start(m_pingDeadlineMs);
        m_phase = Phase::handshaking;
        const QJsonObject auth{{QStringLiteral("token"), m_authToken}};
        send(sio::connectFrame(auth));
        return;
    }
    case sio::EioType::ping:
        if (m_phase == Phase::opening)
            return;
        // The server pings, we answer; no ping for too long means the link is gone.
        m_pingTimer->start(m_pingDeadlineMs);
        if (m_answerPings)
            send(sio::encodeEio(sio::EioType::pong, packet->data));
        return;
    case sio::EioType::close:
        lose(true);
        return;
    case sio::EioType::message:
        if (m_phase == Phase::handshaking || m_phase == Phase::open)
            onSocketPacket(packet->data);
        return;
    case sio::EioType::pong:
    case sio::EioType::upgrade:
    case sio::EioType::noop:
        return;
    }
}

void TeamChatSocket::onSocketPacket(const QByteArray& data)
{
    const std::optional<sio::SioPacket> packet = sio::decodeSio(data);
    if (!packet || packet->nsp != QLatin1String("/"))
        return;
    QPointer<TeamChatSocket> self(this);
    QWebSocket* ws = m_ws;
    switch (packet->type) {
    case sio::SioType::connect: {
        if (m_phase != Phase::handshaking)
            return;
        m_phase = Phase::open;
        m_connectTimer->stop();
        m_attempts = 0;
        setConnected(true);
        // What the server sent before it confirmed the connection is delivered now, in order.
        const QList<Pending> early = std::exchange(m_early, {});
        for (const Pending& e : early) {
            if (!self || m_ws != ws)
                return;
            Q_EMIT events(e.name, e.payload);
        }
        if (!self || m_ws != ws)
            return;
        const QList<QByteArray> outbox = std::exchange(m_outbox, {});
        for (const QByteArray& frame : outbox)
            send(frame);
        return;
    }
    case sio::SioType::connectError: {
        const QString message = sio::connectErrorMessage(packet->data);
        // Refused: trying again with the same token would be refused again.
        lose(false);
        if (self)
            Q_EMIT connectError(message);
        return;
    }
    case sio::SioType::disconnect:
        // The server ended the session itself (a restart, a deploy): come back like after any
        // lost link. Only a refused handshake waits for a new token.
        lose(true);
        return;
    case sio::SioType::event:
    case sio::SioType::binaryEvent: {
        const QJsonArray args = packet->data.toArray();
        const QString name = args.at(0).toString();
        if (!forwardedEvents().contains(name))
            return;
        const QJsonValue arg = args.size() > 1 ? args.at(1) : QJsonValue();
        const QJsonObject payload = arg.isObject() ? arg.toObject() : QJsonObject();
        if (m_phase == Phase::open) {
            Q_EMIT events(name, payload);
            return;
        }
        if (m_early.size() >= kMaxEarlyEvents) {
            lose(true);
            return;
        }
        m_early.append({name, payload});
        return;
    }
    case sio::SioType::ack:
    case sio::SioType::binaryAck:
        return;
    }
}

void TeamChatSocket::onTransportLost(QWebSocket* ws)
{
    if (ws == m_ws)
        lose(true);
}

void TeamChatSocket::lose(bool reconnect)
{
    closeTransport(false);
    m_early.clear();
    QPointer<TeamChatSocket> self(this);
    setConnected(false);
    // A listener may have disconnected us, or connected again, meanwhile.
    if (!self || !m_hasSocket || m_phase != Phase::idle || m_reconnectTimer->isActive())
        return;
    if (reconnect)
        scheduleReconnect();
}

void TeamChatSocket::setConnected(bool on)
{
    if (m_connected == on)
        return;
    m_connected = on;
    Q_EMIT connectedChanged(on);
}

void TeamChatSocket::scheduleReconnect()
{
    m_reconnectTimer->start(nextDelay());
}

int TeamChatSocket::nextDelay()
{
    // Doubling from the base, then moved at random by up to half of itself either way (one
    // random number decides both how far and which way), never above the maximum.
    const int exponent = std::min(m_attempts, 24);
    m_attempts = std::min(m_attempts + 1, 1000);
    double ms = kReconnectDelayMs * std::pow(2.0, exponent);
    const double r = m_clock->random();
    const double deviation = std::floor(r * kRandomization * ms);
    ms = (int(std::floor(r * 10)) & 1) == 0 ? ms - deviation : ms + deviation;
    return int(std::min(ms, double(kReconnectDelayMaxMs)));
}

void TeamChatSocket::send(const QByteArray& frame)
{
    if (m_ws && m_ws->state() == QAbstractSocket::ConnectedState)
        m_ws->sendTextMessage(QString::fromUtf8(frame));
}

void TeamChatSocket::sendOrQueue(QByteArray frame)
{
    if (m_phase == Phase::open) {
        send(frame);
        return;
    }
    if (m_outbox.size() >= kMaxOutbox)
        m_outbox.removeFirst();
    m_outbox.append(std::move(frame));
}

}  // namespace orvo
