// SseConnection: one server-sent event stream, read line by line, reconnected after failures.

#include "services/realtime.h"

#include "api/api_client.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>

namespace orvo {

namespace {

constexpr int kMaxAttempt = 6;  // 2^6 s = 64 s, the longest wait between attempts
// How much of the stream Qt may hold for us; what arrives beyond waits in the socket.
constexpr qint64 kReadBufferBytes = qint64(1) << 20;

}  // namespace

SseConnection::SseConnection(QString path, QObject* parent, realtime::Clock* clock)
    : QObject(parent)
    , m_path(std::move(path))
    , m_clock(clock ? clock : &realtime::systemClock())
    , m_reconnectTimer(m_clock->createTimer(QStringLiteral("reconnect")))
{
    m_reconnectTimer->onTimeout = [this] { run(); };
    QObject::connect(&ApiClient::instance(), &ApiClient::tokenChanged, this, &SseConnection::onTokenChanged);
}

SseConnection::~SseConnection()
{
    m_disposed = true;
    // Deleting the reply later ends the request; aborting it here would call back into a half
    // destroyed object.
    detachReply(false);
}

void SseConnection::connect()
{
    if (m_disposed)
        return;
    m_started = true;
    m_reconnectTimer->stop();
    run();
}

void SseConnection::onTokenChanged()
{
    // A stream that is reading goes on with the token it was opened with.
    const std::optional<QString> token = ApiClient::instance().token();
    if (!m_started || m_disposed || m_reply || !token || token->isEmpty())
        return;
    m_reconnectTimer->stop();
    m_attempt = 0;
    run();
}

void SseConnection::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_reconnectTimer->stop();
    detachReply(true);
    m_connected = false;
}

void SseConnection::run()
{
    if (m_disposed)
        return;
    ApiClient& api = ApiClient::instance();
    const std::optional<QString> token = api.token();
    if (!token || token->isEmpty()) {
        // Signed out: stay down until the owner connects again.
        stopReading();
        return;
    }

    detachReply(true);
    m_parser = SseParser(m_limits);
    m_statusChecked = false;

    QString path = m_path;
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    QUrl url(api.baseUrl() + QStringLiteral("/api/v1") + path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("token"), QString(*token).replace(QLatin1Char('+'), QStringLiteral("%2B")));
    url.setQuery(query);

    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/event-stream");
    request.setRawHeader("Cache-Control", "no-cache");
    // The address holds the token: it goes to the configured server and nowhere else.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    QNetworkReply* reply = api.network().get(request);
    reply->setReadBufferSize(kReadBufferBytes);
    m_reply = reply;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { onMetaData(reply); });
    QObject::connect(reply, &QIODevice::readyRead, this, [this, reply] { onReadyRead(reply); });
    QObject::connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
    // The network manager may go (and take its replies with it) while we read.
    QObject::connect(reply, &QObject::destroyed, this, [this, reply] {
        if (reply != m_reply)
            return;
        m_reply = nullptr;
        m_lastFailure = QStringLiteral("SSE request gone");
        setConnected(false);
        if (!m_disposed && !m_reply)
            scheduleReconnect();
    });
}

void SseConnection::stopReading()
{
    detachReply(true);
    setConnected(false);
}

void SseConnection::detachReply(bool abort)
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    m_reply = nullptr;
    QObject::disconnect(reply, nullptr, this, nullptr);
    if (abort && !reply->isFinished())
        reply->abort();
    reply->deleteLater();
}

bool SseConnection::checkStatus(QNetworkReply* reply)
{
    if (m_statusChecked)
        return true;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return true;  // not known yet
    m_statusChecked = true;
    if (status.toInt() != 200) {
        // Qt reports the refusal itself a moment later; aborting now would make it report twice.
        // The reply is deleted unread instead, which ends it as well.
        fail(reply, QStringLiteral("SSE HTTP %1").arg(status.toInt()), false);
        return false;
    }
    m_attempt = 0;
    QPointer<SseConnection> self(this);
    setConnected(true);
    return self && !m_disposed && reply == m_reply;
}

void SseConnection::onMetaData(QNetworkReply* reply)
{
    if (reply == m_reply)
        checkStatus(reply);
}

void SseConnection::onReadyRead(QNetworkReply* reply)
{
    if (reply != m_reply || !checkStatus(reply) || !m_statusChecked)
        return;
    const QByteArray bytes = reply->readAll();
    consume(reply, bytes);
}

void SseConnection::onFinished(QNetworkReply* reply)
{
    if (reply != m_reply)
        return;
    if (!m_statusChecked && !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        // No answer at all. Qt's own error text quotes the address (and so the token): only the
        // error's number is kept.
        fail(reply, QStringLiteral("SSE network error %1").arg(int(reply->error())));
        return;
    }
    if (!checkStatus(reply))
        return;
    const QByteArray rest = reply->readAll();
    if (!consume(reply, rest))
        return;
    // Data of an event that the stream never closed with a blank line is dropped.
    fail(reply, reply->error() == QNetworkReply::NoError
                    ? QStringLiteral("SSE stream ended")
                    : QStringLiteral("SSE network error %1").arg(int(reply->error())));
}

bool SseConnection::consume(QNetworkReply* reply, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return true;
    QList<SseRawEvent> completed;
    const SseParser::Status status = m_parser.feed(bytes, completed);
    QPointer<SseConnection> self(this);
    for (const SseRawEvent& raw : completed) {
        Q_EMIT events(SseParser::decode(raw));
        // A listener may have disposed of us, restarted us or deleted us.
        if (!self || m_disposed || reply != m_reply)
            return false;
    }
    if (status == SseParser::Status::lineTooLong) {
        fail(reply, QStringLiteral("SSE line too long"));
        return false;
    }
    if (status == SseParser::Status::eventTooLarge) {
        fail(reply, QStringLiteral("SSE event too large"));
        return false;
    }
    return true;
}

void SseConnection::fail(QNetworkReply* reply, const QString& why, bool abort)
{
    if (m_disposed || reply != m_reply)
        return;
    m_lastFailure = why;
    detachReply(abort);
    QPointer<SseConnection> self(this);
    setConnected(false);
    // A listener of the state may have disposed of us or started a new attempt itself.
    if (!self || m_disposed || m_reply)
        return;
    scheduleReconnect();
}

void SseConnection::setConnected(bool on)
{
    if (m_connected == on)
        return;
    m_connected = on;
    Q_EMIT connectionState(on);
}

void SseConnection::scheduleReconnect()
{
    if (m_disposed)
        return;
    m_attempt = std::min(m_attempt + 1, kMaxAttempt);
    m_reconnectTimer->stop();
    m_reconnectTimer->start((1 << m_attempt) * 1000);
}

}  // namespace orvo
