#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QUrl>

#include <memory>

namespace orvo::test {

// One stand-in server for the running test process, on a free loopback port. Starting it points
// the client's origin at it; destroying it stops the server.
class DevServer {
public:
    DevServer();
    ~DevServer();

    // False (with the reason in error()) when the server could not be started.
    bool start(int timeoutMs = 20000);
    QString error() const { return m_error; }

    int port() const { return m_port; }
    QString origin() const;

    // Calls the server's test-control interface ("/__control/<what>") and returns its answer.
    QJsonObject control(const QString& what, const QJsonObject& body = {});

    // A plain request to the server outside the client (for checks of what the server saw).
    QJsonObject getJson(const QString& path, const QString& bearer = {});
    QJsonObject postJson(const QString& path, const QJsonObject& body, const QString& bearer = {});
    // Any method ("PUT", "DELETE"); without `body`, none is sent.
    QJsonObject send(const QByteArray& verb, const QString& path, const QJsonObject* body, const QString& bearer);

private:

    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    QString m_error;
};

}  // namespace orvo::test
