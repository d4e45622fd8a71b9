#include "single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace orvo::runner {

namespace {

const QByteArray kShow = QByteArrayLiteral("show\n");

}  // namespace

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), m_name(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultName()
{
    // The runtime folder belongs to the user alone (mode 0700), so no one else can take the name.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("orvo-app.socket"));
}

bool SingleInstance::askRunningCopy(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kShow);
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::claim(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (askRunningCopy(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 500))))
            return false;
        // Whoever holds the lock is the running copy, or is about to listen.
        if (!m_lock) {
            m_lock = std::make_unique<QLockFile>(m_name + QStringLiteral(".lock"));
            m_lock->setStaleLockTime(0);
        }
        if (m_lock->tryLock(0))
            break;
        if (deadline.hasExpired()) {
            // The other copy neither answers nor lets go: better two copies than none.
            return true;
        }
        QThread::msleep(50);
    }
    // A socket left by a copy that crashed holds the name; the lock says it is ours now.
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
    m_server->listen(m_name);
    return true;
}

void SingleInstance::onConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == kShow)
                Q_EMIT activationRequested();
            socket->disconnectFromServer();
        });
    }
}

}  // namespace orvo::runner
