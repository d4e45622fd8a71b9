#include "dev_server.h"

#include "config/server_config.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace orvo::test {

DevServer::DevServer() = default;

DevServer::~DevServer()
{
    // The server gets three seconds to end by itself before it is killed; the last wait lets a
    // killed process be collected before its QProcess goes.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(3000))
            m_process->kill();
        m_process->waitForFinished(1000);
    }
    config::setServerOriginForTesting({});
}

bool DevServer::start(int timeoutMs)
{
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    // Server logs go to the test's own stderr, so a failing CI run shows them.
    m_process->setReadChannel(QProcess::StandardOutput);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString script = QStringLiteral(ORVO_SOURCE_DIR "/tools/devserver/server.py");
    m_process->start(QStringLiteral(ORVO_PYTHON),
                     {script, QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--test-control")});
    if (!m_process->waitForStarted(timeoutMs)) {
        m_error = QStringLiteral("cannot start ") + QStringLiteral(ORVO_PYTHON);
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    QByteArray out;
    // Output may arrive in pieces, so it is gathered across turns. The short waits let the loop
    // notice both the deadline and a server that has already exited.
    while (clock.elapsed() < timeoutMs) {
        if (!m_process->waitForReadyRead(200) && m_process->state() == QProcess::NotRunning)
            break;
        out += m_process->readAll();
        const qsizetype at = out.indexOf("ORVO_DEVSERVER_PORT=");
        if (at >= 0) {
            const qsizetype end = out.indexOf('\n', at);
            if (end > at) {
                // The marker is 20 characters long. With "ORVO_DEVSERVER_PORT=54321\n" at 0, end
                // is 25 and mid(20, 5) gives 54321. Waiting for the newline keeps a half-received
                // number from being read; text that is no number gives 0, which fails below.
                m_port = out.mid(at + 20, end - at - 20).trimmed().toInt();
                break;
            }
        }
    }
    if (m_port <= 0) {
        m_error = QStringLiteral("stand-in server did not report its port: ") + QString::fromUtf8(out);
        return false;
    }
    config::setServerOriginForTesting(origin());
    return true;
}

QString DevServer::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QJsonObject DevServer::control(const QString& what, const QJsonObject& body)
{
    return send("POST", QStringLiteral("/__control/") + what, &body, {});
}

QJsonObject DevServer::getJson(const QString& path, const QString& bearer)
{
    return send("GET", path, nullptr, bearer);
}

QJsonObject DevServer::postJson(const QString& path, const QJsonObject& body, const QString& bearer)
{
    return send("POST", path, &body, bearer);
}

QJsonObject DevServer::send(const QByteArray& verb, const QString& path, const QJsonObject* body, const QString& bearer)
{
    QNetworkAccessManager nam;
    QNetworkRequest request(QUrl(origin() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (!bearer.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
    QNetworkReply* reply = body ? nam.sendCustomRequest(request, verb, QJsonDocument(*body).toJson(QJsonDocument::Compact))
                                : nam.sendCustomRequest(request, verb);
    // A local event loop makes the request synchronous for the caller, for ten seconds at most.
    // The HTTP status is not looked at: an error answer's JSON object is returned like any other,
    // and anything that is not a JSON object gives an empty one.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonObject result = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return result;
}

}  // namespace orvo::test
