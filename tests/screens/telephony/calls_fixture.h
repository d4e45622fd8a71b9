#pragma once

// The start of every call-log test function: signed in (in English), the stand-in's seeded calls
// and its switches back in place, no call stream left open, and the request log emptied.

#include "app_fixture.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace orvo::test {

// The seeded calls accounts: every call seen, nothing else; own calls only; every call seen with
// some of the actions (link, task, download).
inline const QString kCallsViewEmail = QStringLiteral("callsview@orvo.example");
inline const QString kCallsViewPassword = QStringLiteral("callsview1234");
inline const QString kCallsOwnEmail = QStringLiteral("callsown@orvo.example");
inline const QString kCallsOwnPassword = QStringLiteral("callsown1234");
inline const QString kCallsAgentEmail = QStringLiteral("callsagent@orvo.example");
inline const QString kCallsAgentPassword = QStringLiteral("callsagent1234");

[[nodiscard]] inline bool resetCalls(DevServer& server, const QString& email = kDemoEmail,
                                     const QString& password = kDemoPassword)
{
    if (!resetInEnglish(server, email, password))
        return false;
    controlOk(server, QStringLiteral("calls"), {{"reset", true}});
    controlOk(server, QStringLiteral("realtime-reset"));
    server.control(QStringLiteral("clear-requests"));
    return true;
}

// A logged request's query with its values as variants, to compare with a whole expected map.
inline QVariantMap queryMapOf(const QJsonObject& request)
{
    return request.value(QStringLiteral("query")).toObject().toVariantMap();
}

// The GET requests of the call list itself (not its statistics, export or records).
inline QList<QJsonObject> listRequests(DevServer& server)
{
    return requestsTo(server, QStringLiteral("/api/v1/calls"));
}

}  // namespace orvo::test
