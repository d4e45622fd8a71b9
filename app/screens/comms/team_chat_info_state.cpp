/*
 * Holds one conversation record and turns the user's changes to it into server calls. Pin and mute
 * change here first and are taken back on a refusal, while member changes wait for the server and
 * only then edit the record. Each member change and the leaving hold a flow ticket, so a repeated
 * press while one runs sends nothing. After a wait the object may be gone, so the code touches its
 * members only once the result shows that it is still there.
 */
#include "screens/comms/team_chat_info_state.h"

#include "models/json_readers.h"
#include "screens/comms/comms_api.h"

#include <QJsonArray>
#include <QSet>

namespace orvo {

// A null conversation is replaced by an empty record, so the other methods can dereference it
// unchecked. The two flags are read from m_conversation and not from the moved-from parameter,
// which works only while m_conversation is declared before them.
ConversationInfoState::ConversationInfoState(ChatRecord conversation, ChatRecords users, QObject* parent)
    : QObject(parent)
    , m_conversation(conversation ? std::move(conversation) : makeChatRecord({}))
    , m_users(std::move(users))
    , m_muted(asBool(m_conversation->value(QStringLiteral("is_muted"))))
    , m_pinned(asBool(m_conversation->value(QStringLiteral("is_pinned"))))
{
}

qint64 ConversationInfoState::id() const
{
    return chatRecordId(m_conversation);
}

QString ConversationInfoState::title() const
{
    return chatConversationTitle(*m_conversation);
}

bool ConversationInfoState::isGroup() const
{
    return !chatIsDirect(*m_conversation);
}

QList<QJsonObject> ConversationInfoState::members() const
{
    return chatObjectsOf(m_conversation->value(QStringLiteral("members")));
}

bool ConversationInfoState::canManage() const
{
    const QString role = asString(m_conversation->value(QStringLiteral("my_role")));
    return role == QLatin1String("admin") || role == QLatin1String("owner");
}

bool ConversationInfoState::isMember(qint64 userId) const
{
    for (const QJsonObject& member : members()) {
        if (asInt(member.value(QStringLiteral("user_id"))) == userId)
            return true;
    }
    return false;
}

// Collects the member ids in a set first, so each user needs one lookup: members 1 and 3 out of
// users 1, 2, 3 and 4 leave 2 and 4.
ChatRecords ConversationInfoState::candidates() const
{
    QSet<qint64> present;
    for (const QJsonObject& member : members())
        present.insert(asInt(member.value(QStringLiteral("user_id"))));
    ChatRecords out;
    for (const ChatRecord& user : m_users) {
        if (!present.contains(chatRecordId(user)))
            out << user;
    }
    return out;
}

QCoro::Task<> ConversationInfoState::setPinned(bool pinned)
{
    m_pinned = pinned;
    // Sent before the request, so the sheet already shows the new value while the answer is
    // pending.
    Q_EMIT changed();
    QCoro::Task<> sent = sendFlag(QStringLiteral("is_pinned"), pinned);
    co_await std::move(sent);
}

QCoro::Task<> ConversationInfoState::setMuted(bool muted)
{
    m_muted = muted;
    Q_EMIT changed();
    QCoro::Task<> sent = sendFlag(QStringLiteral("is_muted"), muted);
    co_await std::move(sent);
}

// The key is taken by value because the coroutine still needs it after the wait, when a reference
// could dangle.
QCoro::Task<> ConversationInfoState::sendFlag(QString key, bool value)
{
    const LoadTicket alive = m_lifetime.current();
    const QJsonObject body{{key, value}};
    QCoro::Task<std::optional<QString>> checked = comms_api::refusalOf(comms_api::updateChatConversation(id(), body));
    const std::optional<QString> refusal = co_await std::move(checked);
    // Must come before any member or signal is used: the state may have been destroyed with its
    // sheet during the request.
    if (!alive.ownerAlive())
        co_return;
    if (!refusal) {
        Q_EMIT updated();
        co_return;
    }
    // The switch shows what the server holds: a refused change goes back, unless a later change
    // of the same switch has been made meanwhile.
    bool& flag = key == QLatin1String("is_pinned") ? m_pinned : m_muted;
    // A refused true finds the flag still true and sets it to false; if the user has switched it
    // off meanwhile, the flag differs from the sent value and is left alone. The message goes out
    // in both cases.
    if (flag == value) {
        flag = !value;
        Q_EMIT changed();
    }
    Q_EMIT message(*refusal);
}

// Not a coroutine itself, it passes on the task of the helper. A false result can also mean that
// this object is gone, so callers must return at once without touching a member.
QCoro::Task<bool> ConversationInfoState::accepted(QCoro::Task<QJsonObject> call)
{
    std::function<void(const QString&)> tell = [this](const QString& text) { Q_EMIT message(text); };
    return comms_api::acceptedFor(this, std::move(call), std::move(tell));
}

QCoro::Task<> ConversationInfoState::addMember(qint64 userId)
{
    const FlowTicket flow = m_flows.begin(FlowGuard::key(u"add-member", userId));
    // The ticket is per user, so different people can be added side by side.
    if (!flow || isMember(userId))
        co_return;
    QCoro::Task<bool> call = accepted(comms_api::addChatMembers(id(), {userId}));
    if (!co_await std::move(call))
        co_return;
    const QJsonValue list = m_conversation->value(QStringLiteral("members"));
    // Looks the user up among the team's users for the name. If the id is not found there, no row
    // is added, but updated() still tells that the server took the change.
    for (const ChatRecord& user : std::as_const(m_users)) {
        // The record may have been read again meanwhile with the user in it.
        if (chatRecordId(user) != userId || !list.isArray() || isMember(userId))
            continue;
        QJsonArray members = list.toArray();
        members.append(QJsonObject{{QStringLiteral("user_id"), userId},
                                   {QStringLiteral("first_name"), user->value(QStringLiteral("first_name"))},
                                   {QStringLiteral("last_name"), user->value(QStringLiteral("last_name"))}});
        // The array is a copy, so the longer one has to be put back into the record.
        m_conversation->insert(QStringLiteral("members"), members);
        Q_EMIT changed();
        break;
    }
    Q_EMIT updated();
}

QCoro::Task<> ConversationInfoState::removeMember(qint64 userId)
{
    const FlowTicket flow = m_flows.begin(FlowGuard::key(u"remove-member", userId));
    if (!flow)
        co_return;
    QCoro::Task<bool> call = accepted(comms_api::removeChatMember(id(), userId));
    if (!co_await std::move(call))
        co_return;
    const QJsonValue list = m_conversation->value(QStringLiteral("members"));
    // Builds the list anew without this user and keeps entries that are not objects as they are. A
    // record without a members array stays untouched.
    if (list.isArray()) {
        QJsonArray kept;
        for (const QJsonValue& member : list.toArray()) {
            if (!member.isObject() || asInt(member.toObject().value(QStringLiteral("user_id"))) != userId)
                kept.append(member);
        }
        m_conversation->insert(QStringLiteral("members"), kept);
        Q_EMIT changed();
    }
    Q_EMIT updated();
}

QCoro::Task<bool> ConversationInfoState::leave()
{
    const FlowTicket flow = m_flows.begin(FlowGuard::key(u"leave"));
    if (!flow)
        co_return false;
    QCoro::Task<bool> call = accepted(comms_api::leaveChatConversation(id()));
    if (!co_await std::move(call))
        co_return false;
    // Listeners hear of it before the caller gets its true, and one of them may already close the
    // sheet; the sheet tests its own pointer for that reason.
    Q_EMIT left();
    co_return true;
}

}  // namespace orvo
