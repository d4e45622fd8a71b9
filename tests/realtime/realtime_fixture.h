#pragma once

// What the live-channel tests share: a control call that must succeed, sign-in, and a fresh
// client state (fakes, origin, server client) with the server's live channels reset.

#include "dev_server.h"
#include "fakes.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "config/server_config.h"

#include <QtTest>

namespace orvo::test {

inline QJsonObject controlOk(DevServer& server, const QString& what, const QJsonObject& body = {})
{
    const QJsonObject answer = server.control(what, body);
    [&] { QVERIFY2(answer.value("success").toBool(), qPrintable(what)); }();
    return answer;
}

inline void signIn(const QString& email = QStringLiteral("demo@orvo.example"), const QString& password = QStringLiteral("demo1234"))
{
    runTask(ApiClient::instance().login(email, password));
    QVERIFY(ApiClient::instance().hasSession());
}

// Signed out, pointed at `server`, whose streams and sockets are dropped and records cleared.
inline void freshClient(DevServer& server)
{
    installFakes();
    config::setServerOriginForTesting(server.origin());
    ApiClient::resetForTesting();
    runTask(ApiClient::instance().init());
    controlOk(server, QStringLiteral("realtime-reset"));
}

}  // namespace orvo::test
