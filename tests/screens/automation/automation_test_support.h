#pragma once

// What the automation editor tests share: a fresh start against the stand-in with its seeded
// rules and runs, a rule as the server holds it, the logged path of a rule's call, and a client
// cut off from every server.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "config/server_config.h"
#include "i18n/l10n.h"
#include "screens/automation/automation_api.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QTcpServer>

namespace orvo::test {

// The app reset, the demo author (or `email`) signed in, the seeded rules and runs back, English,
// and an empty request log.
[[nodiscard]] inline bool startAutomations(DevServer& server, const QString& email = kDemoEmail,
                                           const QString& password = kDemoPassword)
{
    if (!resetAndSignIn(server, email, password))
        return false;
    controlOk(server, QStringLiteral("automations"), {{QStringLiteral("reset"), true}});
    runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    controlOk(server, QStringLiteral("clear-requests"));
    return true;
}

inline QJsonObject loadRule(qint64 id)
{
    return runTask(automation_api::getRule(id)).value(QStringLiteral("data")).toObject();
}

// "/api/v1/automations/<id>/<tail>" as the request log holds it.
inline QString rulePathOf(qint64 id, const QString& tail)
{
    return QStringLiteral("/api/v1") + automation_api::rulePath(id) + QLatin1Char('/') + tail;
}

// Points the client at a port nothing listens on: every call then fails as a lost connection.
[[nodiscard]] inline bool cutConnection()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return false;
    const quint16 port = probe.serverPort();
    probe.close();
    config::setServerOriginForTesting(QStringLiteral("http://127.0.0.1:%1").arg(port));
    runTask(ApiClient::instance().init());
    return true;
}

}  // namespace orvo::test
