/*
 * Keeps the state behind a social inbox and feeds it from the server: conversation list,
 * statistics, accounts, and the messages of one open conversation. start() sends the first loads,
 * then opens the event stream and arms the poll; stream events and the poll both end in
 * liveRefresh(), which reloads silently. The calls are coroutines, so the state may be gone or
 * show something else when an answer arrives; tickets and a comparison with m_active decide
 * whether the answer still counts. Views read the getters after a change signal. The helpers in
 * the social namespace hold no state and only interpret the server's JSON records.
 */
#include "screens/comms/social_messages_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "models/json_readers.h"
#include "services/realtime.h"
#include "utils/ordered_json.h"
#include "utils/record_format.h"
#include "utils/spawn.h"

#include <QDateTime>
#include <QJsonArray>
#include <QUrl>

#include <exception>

// The argument has to be a string literal, which is why the loops over key names further down use
// QLatin1String instead. The parentheses matter too: without them the L prefix would make a wide
// character literal.
#define L QStringLiteral

namespace orvo {

namespace social {

// Built on the first call and then shared, so callers may keep the reference. The order of the
// list is the order on offer.
const QStringList& filterPlatforms()
{
    static const QStringList ids{L("facebook"), L("instagram"), L("twitter"), L("whatsapp"), L("telegram"), L("viber"),
                                 L("discord"), L("threads"), L("youtube"), L("tiktok"), L("linkedin")};
    return ids;
}

bool isLinked(const QJsonObject& conversation)
{
    return asInt(conversation.value(L("contact_id"))) > 0;
}

QString contactName(const QJsonObject& conversation)
{
    return fullName(conversation, L("contact_first_name"), L("contact_last_name"), QString());
}

// The contact's name wins only when the conversation is linked and the name is not blank. With
// contact_id 7, empty name fields and a sender_name of "shop_fan" the result is "shop_fan"; an
// unlinked conversation without a sender_name still falls back to a contact name it carries.
QString displayName(const QJsonObject& conversation)
{
    const QString contact = contactName(conversation);
    if (isLinked(conversation) && !contact.trimmed().isEmpty())
        return contact;
    if (const std::optional<QString> sender = asStringOrNull(conversation.value(L("sender_name"))))
        return *sender;
    return contact.isEmpty() ? L("—") : contact;
}

// The platform has to match exactly, while the search text is trimmed and lowercased first: "
// Order " becomes "order" and finds a last message "Reorder please". An empty or blank search lets
// all through. The result holds the same records as the input, in the same order, so a record
// picked from it is the list's own.
ChatRecords filtered(const ChatRecords& conversations, const QString& search, const std::optional<QString>& platform)
{
    const QString query = search.trimmed().toLower();
    ChatRecords shown;
    for (const ChatRecord& c : conversations) {
        if (platform && asString(c->value(L("platform"))) != *platform)
            continue;
        if (!query.isEmpty() && !displayName(*c).toLower().contains(query)
            && !asString(c->value(L("last_message"))).toLower().contains(query))
            continue;
        shown << c;
    }
    return shown;
}

// Takes the first of the two keys that yields a string; the order in the loop is the order of
// preference.
QString accountName(const QJsonObject& account)
{
    for (const char* key : {"account_name", "name"}) {
        if (const std::optional<QString> name = asStringOrNull(account.value(QLatin1String(key))))
            return *name;
    }
    return L("—");
}

qint64 accountId(const QJsonObject& account)
{
    return asInt(account.value(L("id")));
}

bool isOutbound(const QJsonObject& message)
{
    return asString(message.value(L("direction"))) == QLatin1String("outbound");
}

// Delivered and read share one icon, so the icon alone does not tell them apart. An unknown status
// gives no icon rather than a default one.
std::optional<QString> statusIcon(const QString& status)
{
    if (status == QLatin1String("pending"))
        return L("schedule");
    if (status == QLatin1String("sent"))
        return L("done");
    if (status == QLatin1String("delivered") || status == QLatin1String("read"))
        return L("done_all");
    if (status == QLatin1String("failed"))
        return L("error_outline");
    return std::nullopt;
}

}  // namespace social

namespace {

const QString kBase = L("/social-accounts/messages");

// The id is percent-encoded so that it stays one path segment: "a/b" goes out as "a%2Fb". The
// encoded form is plain ASCII, so the Latin-1 conversion loses nothing.
QString conversationPath(const QJsonObject& conversation)
{
    return kBase + L("/conversation/")
        + QString::fromLatin1(QUrl::toPercentEncoding(asString(conversation.value(L("conversation_id")))));
}

// The map items of a "data" list; a "data" of another shape counts as an empty list.
QList<QJsonObject> objectsOf(const QJsonObject& envelope)
{
    return chatObjectsOf(envelope.value(L("data")));
}

}  // namespace

SocialMessagesState::SocialMessagesState(QObject* parent, realtime::Clock* clock)
    : QObject(parent), m_clock(clock ? *clock : realtime::systemClock()),
      m_refreshTimer(m_clock.createTimer(L("social-refresh"))),
      m_pollTimer(m_clock.createTimer(L("social-poll")))
{
    m_refreshTimer->onTimeout = [this] { liveRefresh(); };
    // The handler arms the timer again before anything else, so polling goes on whether or not
    // this round loads something. A round comes every 180 seconds and costs no request while the
    // stream is connected.
    m_pollTimer->onTimeout = [this] {
        m_pollTimer->start(kPollMs);
        // While the stream is up it brings every change; the poll only stands in for it.
        if (!m_sse || !m_sse->connected())
            liveRefresh();
    };
}

SocialMessagesState::~SocialMessagesState()
{
    // The timeout handlers hold a bare pointer to this object, so the timers stop before the
    // members go. The stream is disposed here as well, while the slots it is connected to can
    // still run.
    m_refreshTimer->stop();
    m_pollTimer->stop();
    if (m_sse)
        m_sse->dispose();
}

void SocialMessagesState::start()
{
    spawn(loadAll());
    // A second call repeats the loads but keeps the one stream and poll already running.
    if (m_sse)
        return;
    m_sse = new SseConnection(kBase + L("/stream"), this, &m_clock);
    // Both signals are connected before the stream itself is told to connect, so its first state
    // change cannot be missed.
    connect(m_sse, &SseConnection::events, this, &SocialMessagesState::onStreamEvent);
    connect(m_sse, &SseConnection::connectionState, this, &SocialMessagesState::onStreamState);
    m_sse->connect();
    m_pollTimer->start(kPollMs);
}

void SocialMessagesState::setSearchText(const QString& text)
{
    if (m_search == text)
        return;
    m_search = text;
    Q_EMIT listChanged();
}

// Unlike the search and platform filters, which only change what filtered() returns, this one
// sends a request on each call, also for the account already chosen.
void SocialMessagesState::setAccountFilter(std::optional<QString> accountId)
{
    m_accountFilter = std::move(accountId);
    spawn(loadConversations());
}

void SocialMessagesState::setPlatformFilter(std::optional<QString> platform)
{
    if (m_platformFilter == platform)
        return;
    m_platformFilter = std::move(platform);
    Q_EMIT listChanged();
}

ChatRecords SocialMessagesState::filtered() const
{
    return social::filtered(m_conversations, m_search, m_platformFilter);
}

// Emits nothing: the text comes from the view, and composerChanged() is kept for changes the view
// has not made itself.
void SocialMessagesState::setComposerText(const QString& text)
{
    m_composer = text;
}

// Finishes when all three loads have ended. Each of them handles its own failed request, so one
// refusal does not keep the others from filling their part.
QCoro::Task<> SocialMessagesState::loadAll()
{
    // All three go out before any is awaited.
    QCoro::Task<> list = loadConversations();
    QCoro::Task<> stats = loadStats();
    QCoro::Task<> accounts = loadAccounts();
    co_await std::move(list);
    co_await std::move(stats);
    co_await std::move(accounts);
}

QCoro::Task<> SocialMessagesState::loadStats()
{
    const LoadTicket ticket = m_statsLoads.begin();
    std::optional<QJsonObject> stats;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(kBase + L("/stats"));
        const QJsonObject answer = co_await std::move(call);
        // An answer without an object under "data" counts as empty statistics and replaces the old
        // ones; a failed call leaves the optional unset, and the old ones stay.
        stats = answer.value(L("data")).toObject();
    } catch (const std::exception&) {
        // The statistics are secondary: the last ones stay.
    }
    // The ticket is tested first, before a member is read, because the owner may be gone by now.
    // Equal statistics end here too, which spares the views a redraw at every live refresh.
    if (!ticket || !stats || *stats == m_stats)
        co_return;
    m_stats = std::move(*stats);
    Q_EMIT statsChanged();
}

QCoro::Task<> SocialMessagesState::loadAccounts()
{
    const LoadTicket ticket = m_accountLoads.begin();
    std::optional<QList<QJsonObject>> accounts;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(L("/social-accounts"));
        const QJsonObject answer = co_await std::move(call);
        accounts = objectsOf(answer);
    } catch (const std::exception&) {
        // The account filter is secondary: the last list stays.
    }
    if (!ticket || !accounts || *accounts == m_accounts)
        co_return;
    m_accounts = std::move(*accounts);
    Q_EMIT accountsChanged();
}

QCoro::Task<> SocialMessagesState::loadConversations(bool silent)
{
    const LoadTicket ticket = m_listLoads.begin();
    // m_loading starts out true, so the very first load emits no signal here; the spinner is
    // already the initial state.
    if (!silent && !m_loading) {
        m_loading = true;
        Q_EMIT listChanged();
    }
    std::optional<QueryMap> query;
    if (m_accountFilter)
        query = QueryMap{{L("account_id"), *m_accountFilter}};
    std::optional<ChatRecords> rows;
    std::optional<QString> failure;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(kBase + L("/conversations"), std::move(query));
        const QJsonObject answer = co_await std::move(call);
        rows = chatRecordsOf(answer);
    } catch (const ApiException& e) {
        failure = e.error();
    } catch (const std::exception& e) {
        // An answer that cannot be read goes to the log only. It sets no failure text, so m_error
        // stays as it was.
        qWarning("orvo: social conversation list unreadable: %s", e.what());
    }
    if (!ticket)
        co_return;  // a newer load runs: only its answer counts
    if (rows) {
        // m_active is left alone: an open conversation keeps the record it was opened with, even
        // though the list now holds new records.
        m_conversations = std::move(*rows);
        m_error.reset();
    } else if (!silent && failure) {
        m_error = failure;
    }
    // The latest load ends the spinner, also when it was silent and replaced a load that showed it.
    m_loading = false;
    Q_EMIT listChanged();
}

// The old messages are cleared and both signals sent before the request, so the previous
// conversation's messages never stand under the new one. After the wait the code works on its own
// `conversation`, not on m_active, because another one may have been opened meanwhile.
QCoro::Task<> SocialMessagesState::openConversation(ChatRecord conversation)
{
    if (!conversation)
        co_return;
    m_active = conversation;
    m_messages.clear();
    Q_EMIT activeChanged();
    Q_EMIT messagesChanged();
    // Taken only to learn later whether the state still exists. current() is used, not begin(),
    // since no list load starts here.
    const LoadTicket alive = m_listLoads.current();
    QCoro::Task<> reload = reloadOpenConversation();
    co_await std::move(reload);
    if (!alive.ownerAlive())
        co_return;
    // The server marks it read when it sends the messages; the count here follows at once.
    conversation->insert(L("unread_count"), 0);
    Q_EMIT listChanged();
    spawn(loadStats());
}

// Resetting m_active also disowns a message load still under way: its answer no longer matches the
// open record and is dropped.
void SocialMessagesState::closeConversation()
{
    m_active.reset();
    m_messages.clear();
    Q_EMIT activeChanged();
    Q_EMIT messagesChanged();
    spawn(loadConversations(true));
    spawn(loadStats());
}

QCoro::Task<> SocialMessagesState::reloadOpenConversation(bool silent)
{
    if (!m_active)
        co_return;
    // Remembers which record the request is for; the comparison after the wait uses it to tell
    // whether the user has moved on.
    const ChatRecord open = m_active;
    const LoadTicket alive = m_messageLoads.current();
    const QString path = conversationPath(*open);
    std::optional<ChatRecords> rows;
    std::optional<QString> failure;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(path);
        const QJsonObject answer = co_await std::move(call);
        rows = chatRecordsOf(answer);
    } catch (const ApiException& e) {
        failure = e.error();
    } catch (const std::exception& e) {
        qWarning("orvo: social conversation unreadable: %s", e.what());
    }
    // Only the conversation still open takes it (loads of one conversation may overlap: the last
    // answer to arrive wins).
    if (!alive.ownerAlive() || m_active != open)
        co_return;
    if (rows) {
        m_messages = std::move(*rows);
        Q_EMIT messagesChanged();
    } else if (!silent && failure) {
        Q_EMIT message(*failure);
    }
}

QCoro::Task<> SocialMessagesState::send()
{
    const QString text = m_composer.trimmed();
    // One reply at a time: m_sending stays set until the post and the reload after it are done, so
    // a second call in between does nothing.
    if (!m_active || text.isEmpty() || m_sending)
        co_return;
    const ChatRecord open = m_active;
    m_sending = true;
    Q_EMIT sendingChanged();
    // Shows the reply at once, under a made-up id, while the request runs. The record is held by
    // reference, so changing its status below changes the entry in m_messages as well. After a
    // success the reload replaces the list with the server's messages, and this entry goes with
    // it.
    ChatRecord pending = makeChatRecord(QJsonObject{
        {L("id"), L("temp")}, {L("direction"), L("outbound")}, {L("content"), text}, {L("status"), L("pending")},
        {L("created_at"), QDateTime::currentDateTime().toString(Qt::ISODate)}});
    m_messages = ChatRecords(m_messages) << pending;
    Q_EMIT messagesChanged();
    m_composer.clear();
    Q_EMIT composerChanged();

    const QJsonObject& c = *open;
    OrderedJsonObject body;
    body.insert(L("social_account_id"), asInt(c.value(L("social_account_id"))));
    body.insert(L("conversation_id"), asString(c.value(L("conversation_id"))));
    // The reply goes to the customer, who is the sender in the conversation's record.
    body.insert(L("recipient_id"), asString(c.value(L("sender_id"))));
    body.insert(L("platform"), asString(c.value(L("platform"))));
    body.insert(L("content"), text);
    body.insert(L("message_type"), L("text"));
    const LoadTicket alive = m_listLoads.current();
    std::optional<QString> failure;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().post(kBase + L("/send"), std::move(body));
        co_await std::move(call);
    } catch (const ApiException& e) {
        failure = e.error();
    }
    if (!alive.ownerAlive())
        co_return;
    if (failure) {
        pending->insert(L("status"), L("failed"));
        Q_EMIT messagesChanged();
        // What was typed is not lost: it comes back unless something new was typed meanwhile.
        if (m_active == open && m_composer.isEmpty()) {
            m_composer = text;
            Q_EMIT composerChanged();
        }
        Q_EMIT message(*failure);
    } else {
        QCoro::Task<> reload = reloadOpenConversation(true);
        co_await std::move(reload);
        if (!alive.ownerAlive())
            co_return;
    }
    m_sending = false;
    Q_EMIT sendingChanged();
}

QCoro::Task<bool> SocialMessagesState::postForOpen(QString path, QJsonObject body)
{
    const LoadTicket alive = m_listLoads.current();
    std::optional<QString> failure;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().post(std::move(path), QJsonValue(body));
        co_await std::move(call);
    } catch (const ApiException& e) {
        failure = e.error();
    }
    // False also stands for a state that no longer exists, so callers must return at once on false
    // without touching a member.
    if (!alive.ownerAlive())
        co_return false;
    if (failure)
        Q_EMIT message(*failure);
    co_return !failure;
}

QCoro::Task<> SocialMessagesState::linkContact(QJsonObject contact)
{
    if (!m_active)
        co_return;
    // Holds the record the request is about; if another conversation is opened during the wait,
    // the contact is still written to the right one.
    const ChatRecord open = m_active;
    QJsonObject body{{L("conversation_id"), asString(open->value(L("conversation_id")))},
                     {L("contact_id"), asInt(contact.value(L("id")))}};
    QCoro::Task<bool> call = postForOpen(kBase + L("/link-contact"), std::move(body));
    if (!co_await std::move(call))
        co_return;
    open->insert(L("contact_id"), contact.value(L("id")));
    open->insert(L("contact_first_name"), contact.value(L("first_name")));
    open->insert(L("contact_last_name"), contact.value(L("last_name")));
    open->insert(L("contact_email"), contact.value(L("email")));
    open->insert(L("contact_mobile"), contact.value(L("mobile")));
    linkChanged();
}

QCoro::Task<> SocialMessagesState::unlinkContact()
{
    if (!m_active)
        co_return;
    const ChatRecord open = m_active;
    QJsonObject body{{L("conversation_id"), asString(open->value(L("conversation_id")))}};
    QCoro::Task<bool> call = postForOpen(kBase + L("/unlink-contact"), std::move(body));
    if (!co_await std::move(call))
        co_return;
    // Writes null instead of removing the keys, so the record keeps its shape and no longer counts
    // as linked.
    for (const char* key : {"contact_id", "contact_first_name", "contact_last_name"})
        open->insert(QLatin1String(key), QJsonValue::Null);
    linkChanged();
}

// The in-place change reaches the list row only while the list still holds the open record. If a
// reload has replaced the list since, the silent load at the end brings the new contact into the
// row.
void SocialMessagesState::linkChanged()
{
    Q_EMIT activeRecordChanged();
    Q_EMIT listChanged();
    spawn(loadConversations(true));
}

void SocialMessagesState::refresh()
{
    spawn(loadConversations());
    spawn(loadStats());
}

// Everything here is silent, so a background refresh neither shows the spinner nor reports a
// failed request to the user.
void SocialMessagesState::liveRefresh()
{
    spawn(loadStats());
    spawn(loadConversations(true));
    if (m_active)
        spawn(reloadOpenConversation(true));
}

// Only the event's name is used, not its content: the news comes from reloading, 500 ms later.
void SocialMessagesState::onStreamEvent(const SseEvent& event)
{
    if (event.name != QLatin1String("new_message"))
        return;
    m_refreshTimer->start(kRefreshDelayMs);
}

void SocialMessagesState::onStreamState(bool connected)
{
    // Repeated reports of the same state stop here, so liveChanged() always means a real change.
    if (m_live == connected)
        return;
    m_live = connected;
    Q_EMIT liveChanged();
}

}  // namespace orvo
