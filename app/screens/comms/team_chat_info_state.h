#pragma once

// The conversation info sheet without widgets: the open conversation's pin and mute flags as the
// user sets them, its members, and the changes a member may make (leaving) and the group's admins
// and owners may make (adding and removing members). The members list is the conversation record's
// own: an add or a remove changes it in place, so the page sees it too.

#include "screens/comms/team_chat_rules.h"
#include "utils/flow_guard.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>

namespace orvo {

class ConversationInfoState : public QObject {
    Q_OBJECT
public:
    ConversationInfoState(ChatRecord conversation, ChatRecords users, QObject* parent = nullptr);

    const ChatRecord& conversation() const { return m_conversation; }
    QString title() const;
    bool isGroup() const;
    // The map items of the record's "members", read afresh.
    QList<QJsonObject> members() const;
    // The user is an "admin" or "owner" of the conversation.
    bool canManage() const;
    // The team users who are not members yet, in the team's order.
    ChatRecords candidates() const;
    bool muted() const { return m_muted; }
    bool pinned() const { return m_pinned; }
    // The sheet's running flows: a member's add or remove, the picker, leaving.
    FlowGuard* flows() { return &m_flows; }
    bool isMember(qint64 userId) const;

    // The switch takes the value at once; a refusal puts it back and tells why.
    [[nodiscard]] QCoro::Task<> setPinned(bool pinned);
    [[nodiscard]] QCoro::Task<> setMuted(bool muted);
    // A user who is a member already is neither sent nor listed twice.
    [[nodiscard]] QCoro::Task<> addMember(qint64 userId);
    [[nodiscard]] QCoro::Task<> removeMember(qint64 userId);
    // True once the server let the user go.
    [[nodiscard]] QCoro::Task<bool> leave();

Q_SIGNALS:
    // Something the sheet shows changed.
    void changed();
    // The server accepted a change of pin, mute or members.
    void updated();
    void left();
    void message(const QString& text);

private:
    [[nodiscard]] QCoro::Task<> sendFlag(QString key, bool value);
    // Waits for `call`; a refusal shows as message(). True when the server took it and the state
    // is still there.
    [[nodiscard]] QCoro::Task<bool> accepted(QCoro::Task<QJsonObject> call);
    qint64 id() const;

    ChatRecord m_conversation;
    ChatRecords m_users;
    bool m_muted;
    bool m_pinned;
    LoadGuard m_lifetime{this};
    FlowGuard m_flows;
};

}  // namespace orvo
