#pragma once

// Shared by the notifications tests: the stand-in's notifications and scheduled actions, replaced
// by a test's own rows.

#include "app_fixture.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace orvo::test {

inline QString iso(const QDateTime& t)
{
    return t.toString(Qt::ISODate);
}

// The stand-in's rows become `items` (notifications) and `scheduled` (actions, typed as such).
inline void setNotifRows(DevServer& server, const QJsonArray& items, const QJsonArray& scheduled)
{
    QJsonArray actions;
    for (const QJsonValue& a : scheduled) {
        QJsonObject object = a.toObject();
        object.insert(QStringLiteral("type"), QStringLiteral("scheduled_action"));
        actions.append(object);
    }
    controlOk(server, QStringLiteral("set-notifications"),
              {{QStringLiteral("items"), items}, {QStringLiteral("scheduled"), actions}});
}

}  // namespace orvo::test
