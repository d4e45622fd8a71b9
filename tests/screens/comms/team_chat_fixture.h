#pragma once

// What the team-chat tests share: the demo author signed in at the stand-in in English, team
// chat back at its seed, the live channels emptied, and a colleague who writes through the
// server as a second client would.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/comms/team_chat_state.h"
#include "services/realtime.h"

#include <QJsonArray>
#include <QtTest>

namespace orvo::test {

// Conversations of the seed: the big group (130 messages, 3 unread for the demo author), the
// direct one with Ivan (801), the one with Emily (803, nothing unread) and the empty group.
inline constexpr qint64 kBigGroup = 11;
inline constexpr qint64 kIvanChat = 12;
inline constexpr qint64 kEmilyChat = 13;
inline constexpr qint64 kEmptyGroup = 15;

// A fresh program signed in as the demo author, in English, with team chat at its seed, no
// socket client left at the stand-in and an empty request log.
[[nodiscard]] inline bool freshTeamChat(DevServer& server)
{
    resetApp(server);
    controlOk(server, QStringLiteral("realtime-reset"));
    controlOk(server, QStringLiteral("team-chat-reset"));
    const bool gone = QTest::qWaitFor([&] {
        return controlOk(server, QStringLiteral("socket-clients")).value("data").toObject().value("clients").toArray().isEmpty();
    });
    if (!gone)
        qWarning("socket clients of an earlier test are still connected");
    controlOk(server, QStringLiteral("realtime-reset"));
    runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    const bool signedIn = signInAt(server);
    controlOk(server, QStringLiteral("clear-requests"));
    return signedIn;
}

// A colleague writing through the server: the bearer token of `email` (password NAME1234).
inline QString tokenOf(DevServer& server, const QString& name)
{
    const QJsonObject answer = server.postJson(QStringLiteral("/api/v1/auth/login"),
                                               {{"email", name + "@orvo.example"}, {"password", name + "1234"}});
    return answer.value(QStringLiteral("token")).toString();
}

inline QJsonObject postAs(DevServer& server, const QString& token, const QString& path, const QJsonObject& body)
{
    return server.postJson(QStringLiteral("/api/v1") + path, body, token);
}

// The conversation record `id` of the state's list (nullptr when it has none).
inline ChatRecord conversationOf(const TeamChatState& state, qint64 id)
{
    for (const ChatRecord& c : state.conversations())
        if (asInt(c->value(QStringLiteral("id"))) == id)
            return c;
    return nullptr;
}

inline QList<qint64> messageIds(const TeamChatState& state)
{
    QList<qint64> ids;
    for (const ChatRecord& m : state.messages())
        ids << asInt(m->value(QStringLiteral("id")));
    return ids;
}

// How many requests of `method` to `path` (under the interface) the stand-in has logged.
inline int countSent(DevServer& server, const QString& method, const QString& path)
{
    return int(sent(server, method, path).size());
}

// Waits until a request sent now has reached the stand-in: requests sent before it have arrived.
inline void settleRequests(DevServer& server)
{
    const int before = countSent(server, QStringLiteral("GET"), QStringLiteral("/app/ping"));
    try {
        runTask(ApiClient::instance().ping());
    } catch (const std::exception&) {
    }
    QTRY_COMPARE(countSent(server, QStringLiteral("GET"), QStringLiteral("/app/ping")), before + 1);
}

inline QString messagesPath(qint64 conversation)
{
    return QStringLiteral("/team-chat/conversations/%1/messages").arg(conversation);
}

}  // namespace orvo::test
