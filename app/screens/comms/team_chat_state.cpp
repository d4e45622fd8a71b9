/*
 * Holds the conversation list, the open conversation with its messages, the people and the
 * composer, and runs the requests that change them. start() loads the list and the people and
 * hooks up the socket; after that, socket events cause reloads, and a poll timer does so while the
 * socket is down. Loads take a ticket before they wait and check it afterwards, so an answer that
 * was overtaken, or belongs to a conversation left behind, is dropped. select() therefore resets
 * the per-conversation state before it loads the next messages. Sending works on a snapshot of the
 * composer and removes just what went.
 */
#include "screens/comms/team_chat_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "platform/clipboard_images.h"
#include "platform/clipboard_text.h"
#include "platform/file_dialogs.h"
#include "platform/platform.h"
#include "screens/comms/comms_api.h"
#include "services/realtime.h"
#include "state/app_state.h"
#include "utils/clock.h"
#include "utils/spawn.h"

#include <QDateTime>
#include <QJsonArray>

namespace orvo {

namespace {

// Events about a message. onSocketEvent refreshes the open conversation for these if they belong
// to it, and the list in either case.
const QStringList& messageEvents()
{
    static const QStringList names{QStringLiteral("message:new"), QStringLiteral("message:edited"),
                                   QStringLiteral("message:deleted"), QStringLiteral("message:reaction")};
    return names;
}

// Events that change the list but not the messages on show: they lead to the delayed list reload
// and nothing else.
const QStringList& listEvents()
{
    static const QStringList names{QStringLiteral("message:read"), QStringLiteral("conversation:updated"),
                                   QStringLiteral("conversation:bump"), QStringLiteral("conversation:left"),
                                   QStringLiteral("member:left")};
    return names;
}

}  // namespace

// Without a clock the system clock makes the timers. They are created and given their handlers
// here, but none runs until start() or a later event starts it. The typing notice goes to the
// shared socket unless setTypingNotice replaces it.
TeamChatState::TeamChatState(QObject* parent, realtime::Clock* clock) : QObject(parent)
{
    realtime::Clock& time = clock ? *clock : realtime::systemClock();
    m_pollTimer = time.createTimer(QStringLiteral("tc-poll"));
    m_refreshTimer = time.createTimer(QStringLiteral("tc-list-refresh"));
    m_typingClearTimer = time.createTimer(QStringLiteral("tc-typing-clear"));
    m_pollTimer->onTimeout = [this] { pollTick(); };
    m_refreshTimer->onTimeout = [this] { onRefreshTimer(); };
    m_typingClearTimer->onTimeout = [this] { clearTyping(); };
    m_typingStopTimer = time.createTimer(QStringLiteral("tc-typing-stop"));
    m_typingStopTimer->onTimeout = [this] { onTypingStop(); };
    m_typingNotice = [](qint64 conversationId, bool typing) { TeamChatSocket::instance().emitTyping(conversationId, typing); };
}

// The socket stays connected: it belongs to the program. The timers go with their owners.
TeamChatState::~TeamChatState() = default;

void TeamChatState::start()
{
    // A second call must do nothing: connecting the socket's signals again would handle each event
    // twice.
    if (m_started)
        return;
    m_started = true;
    spawn(loadConversations());
    spawn(loadUsers());
    m_pollTimer->start(kPollMs);
    TeamChatSocket& socket = TeamChatSocket::instance();
    socket.connect();
    connect(&socket, &TeamChatSocket::events, this, &TeamChatState::onSocketEvent);
    connect(&socket, &TeamChatSocket::connectedChanged, this, &TeamChatState::onSocketConnection);
}

// A reload follows a connection only if a loss was seen before it. The first connection after
// start() therefore reloads nothing, as start() has already asked for the list itself.
void TeamChatState::onSocketConnection(bool connected)
{
    if (!connected) {
        m_socketLost = true;
        return;
    }
    if (!m_socketLost)
        return;
    m_socketLost = false;
    // Nothing said while the link was down came as an event: the list and the open conversation
    // are read again, once.
    spawn(loadConversations(true));
    if (m_active)
        spawn(loadMessages(true));
}

// Gives -1 while there is no bootstrap record. Callers compare the result with sender and user ids
// without checking for that case.
qint64 TeamChatState::ownUserId()
{
    const std::optional<Bootstrap>& record = AppState::instance().bootstrap();
    return record ? record->user.id : -1;
}

std::optional<qint64> TeamChatState::selectedId() const
{
    if (!m_active)
        return std::nullopt;
    return chatRecordId(m_active);
}

void TeamChatState::setTab(int tab)
{
    if (m_tab == tab)
        return;
    m_tab = tab;
    Q_EMIT tabChanged();
}

void TeamChatState::setSearch(const QString& text)
{
    if (m_search == text)
        return;
    m_search = text;
    Q_EMIT searchChanged();
}

ChatRecords TeamChatState::filteredConversations() const
{
    return filterChatConversations(m_conversations, m_search);
}

ChatRecords TeamChatState::filteredUsers() const
{
    return filterChatUsers(m_users, m_search);
}

// Reading with value() gives an empty set of marks for a conversation nobody types in, without
// adding an entry to m_typing.
std::optional<QString> TeamChatState::typingText() const
{
    if (!m_active)
        return std::nullopt;
    return chatTypingText(m_typing.value(chatRecordId(m_active)));
}

void TeamChatState::setComposer(const ComposerText& composer)
{
    // An equal composer stops here, so it neither restarts the typing wait nor signals. A real
    // change goes on to onComposerChanged even when code made it, such as a paste or a restored
    // draft.
    if (m_composer == composer)
        return;
    m_composer = composer;
    Q_EMIT composerChanged();
    onComposerChanged();
}

void TeamChatState::setSending(bool sending)
{
    if (m_sending == sending)
        return;
    m_sending = sending;
    Q_EMIT composeChanged();
}

// Uploads are counted because a file pick and a pasted image can overlap. With two under way the
// count goes 1, 2, 1, 0, and composeChanged goes out at the first 1 and at the 0, not in between.
void TeamChatState::beginUpload()
{
    ++m_uploads;
    if (m_uploading)
        return;
    m_uploading = true;
    Q_EMIT composeChanged();
}

void TeamChatState::endUpload()
{
    m_uploads = std::max(0, m_uploads - 1);
    if (m_uploads > 0 || !m_uploading)
        return;
    m_uploading = false;
    Q_EMIT composeChanged();
}

void TeamChatState::setReplyTo(ChatRecord message)
{
    m_replyTo = std::move(message);
    if (m_replyTo)
        m_editing.reset();
    Q_EMIT composeChanged();
}

void TeamChatState::setEditing(ChatRecord message)
{
    // The draft is saved only when an edit begins from no edit. Going straight from editing one
    // message to another keeps the draft from before the first, instead of saving the first
    // message's text as the draft.
    if (!m_editing && message)
        m_beforeEdit = m_composer;
    m_editing = std::move(message);
    if (m_editing)
        m_replyTo.reset();
    Q_EMIT composeChanged();
}

void TeamChatState::setPendingAttachments(ChatRecords attachments)
{
    m_pendingAttachments = std::move(attachments);
    Q_EMIT composeChanged();
}

void TeamChatState::setPendingContacts(ChatRecords contacts)
{
    m_pendingContacts = std::move(contacts);
    Q_EMIT composeChanged();
}

// Drops the reply and ends the edit, if there is one. leaveEdit sends composeChanged itself, hence
// the early return. Pending attachments and contacts stay.
void TeamChatState::cancelCompose()
{
    m_replyTo.reset();
    if (m_editing) {
        leaveEdit();
        return;
    }
    Q_EMIT composeChanged();
}

// Ends the edit and puts the saved draft back: with "hello" typed before the edit, the composer
// reads "hello" again. The exchange empties m_beforeEdit, so the draft cannot be restored a second
// time.
void TeamChatState::leaveEdit()
{
    m_editing.reset();
    const ComposerText before = std::exchange(m_beforeEdit, {});
    Q_EMIT composeChanged();
    setComposer(before);
}

void TeamChatState::removeAttachment(const ChatRecord& attachment)
{
    // Records compare by pointer, not by content, so the caller has to pass the very record held
    // in the pending list. Another record with the same fields removes nothing and sends no
    // signal.
    if (m_pendingAttachments.removeOne(attachment))
        Q_EMIT composeChanged();
}

void TeamChatState::removeContact(const ChatRecord& contact)
{
    if (m_pendingContacts.removeOne(contact))
        Q_EMIT composeChanged();
}

QCoro::Task<> TeamChatState::loadConversations(bool silent)
{
    if (!silent && !m_loading) {
        m_loading = true;
        Q_EMIT loadStateChanged();
    }
    // Taken before the request, so that the answer can tell whether a newer load has begun in the
    // meantime.
    const LoadTicket ticket = m_conversationLoads.begin();
    std::optional<ChatRecords> read;
    std::optional<QString> failure;
    try {
        QCoro::Task<QJsonObject> call = comms_api::chatConversations();
        const QJsonObject answer = co_await std::move(call);
        read = chatRecordsOf(answer);
    } catch (const ApiException& e) {
        failure = e.error();
    }
    // A newer load answers for the list, its spinner and its error.
    if (!ticket)
        co_return;
    if (!read) {
        // A silent load shows nothing, unless the page has nothing else to show yet.
        if (!silent || m_loading) {
            // A silent load can also finish the spinner of a loud one. If a loud load raised
            // m_loading and a silent load overtook it, the loud one returns at the ticket check,
            // and the silent one has to clear the spinner and show the error.
            m_error = failure;
            m_loading = false;
            Q_EMIT loadStateChanged();
        }
        co_return;
    }
    m_conversations = std::move(*read);
    // The open conversation moves to the new record of the same id, so that m_active and the list
    // share one record and a change of its unread count shows in both. If the new list lacks the
    // conversation, it stays open with its old record.
    if (m_active) {
        const qint64 open = chatRecordId(m_active);
        for (const ChatRecord& record : std::as_const(m_conversations)) {
            if (chatRecordId(record) == open) {
                m_active = record;
                break;
            }
        }
    }
    // Noted before the two are reset, so a silent refresh with no error or spinner to take away
    // sends conversationsChanged alone.
    const bool stateChanged = m_error || m_loading;
    m_error.reset();
    m_loading = false;
    Q_EMIT conversationsChanged();
    if (stateChanged)
        Q_EMIT loadStateChanged();
    // The open conversation counts as unread for the server (a message came in just before the
    // list was read, or while the window was hidden): the user has it in front of them.
    // (A reload of its messages under way marks them when it ends, up to the newest.)
    if (m_active && !m_messagesLoading && asInt(m_active->value(QStringLiteral("unread_count"))) != 0)
        spawn(markRead());
}

QCoro::Task<> TeamChatState::loadUsers()
{
    const LoadTicket ticket = m_userLoads.begin();
    ChatRecords users;
    try {
        QCoro::Task<QJsonObject> call = comms_api::chatUsers();
        const QJsonObject answer = co_await std::move(call);
        users = chatRecordsOf(answer);
    } catch (const ApiException&) {
        co_return;  // the people stay as they were
    }
    // An answer overtaken by a newer load must not put older people back.
    if (!ticket)
        co_return;
    m_users = std::move(users);
    Q_EMIT usersChanged();
}

void TeamChatState::select(ChatRecord conversation)
{
    // An edit stays with its message: the composer holds again the draft from before it.
    if (m_editing)
        leaveEdit();
    // Set after leaveEdit, not before: restoring the draft counts as a composer change, and its
    // typing notice would otherwise go to the conversation being opened.
    m_active = std::move(conversation);
    m_messages.clear();
    // Assumed until the first page shows its size. onScroll also wants messages to be there, so no
    // older page is asked for while the list is still empty.
    m_hasMore = true;
    m_replyTo.reset();
    m_editing.reset();
    m_beforeEdit = {};
    m_pendingAttachments.clear();
    dropConversationWork();
    // The signals wait until all of the state above is reset. A slot that reads the state then
    // sees the new conversation with no messages, and not the new conversation with the old one's
    // messages.
    Q_EMIT activeChanged();
    Q_EMIT conversationsChanged();
    Q_EMIT messagesReplaced(true);
    Q_EMIT composeChanged();
    Q_EMIT typingChanged();
    spawn(loadMessages());
}

void TeamChatState::dropConversationWork()
{
    // Loads and read marks of the conversation left behind must not land on the next one; its
    // older page no longer holds the next one's paging back.
    m_messageLoads.invalidate();
    // Cleared here because the dropped load will not do it: its ticket is stale, and it clears the
    // flag only with a valid one. Left set, the flag would keep loadConversations from marking the
    // next conversation read. m_loadingOlder is cleared below for the same reason.
    m_messagesLoading = false;
    m_olderLoads.invalidate();
    m_readMarks.invalidate();
    m_messageReads.invalidate();
    m_messageShown.clear();
    // Both are message ids of the conversation left behind. 0 means nothing seen or marked yet,
    // which makes markRead go by the unread count alone at its first look.
    m_seenUpTo = 0;
    m_markedUpTo = 0;
    if (m_loadingOlder) {
        m_loadingOlder = false;
        Q_EMIT loadingOlderChanged();
    }
}

void TeamChatState::closeConversation()
{
    if (!m_active)
        return;
    if (m_editing)
        leaveEdit();
    m_active.reset();
    dropConversationWork();
    Q_EMIT activeChanged();
    Q_EMIT conversationsChanged();
    Q_EMIT typingChanged();
}

// Within kEndSlack of the maximum counts as the end. So does having no reader or no position, in
// which case a silent reload that changes the number of rows reports the view as being at the end.
bool TeamChatState::viewAtEnd() const
{
    const std::optional<ScrollPosition> at = m_scrollReader ? m_scrollReader() : std::nullopt;
    return !at || at->offset > at->maximum - kEndSlack;
}

QCoro::Task<> TeamChatState::loadMessages(bool silent)
{
    if (!m_active)
        co_return;
    // Held across the wait, as m_active may be replaced or reset before the answer comes.
    const ChatRecord record = m_active;
    const LoadTicket ticket = m_messageLoads.begin();
    m_messagesLoading = true;
    ChatRecords page;
    try {
        QCoro::Task<QJsonObject> call = comms_api::chatMessages(chatRecordId(record));
        const QJsonObject answer = co_await std::move(call);
        page = chatRecordsOf(answer);
    } catch (const ApiException&) {
        // If a newer load is still waiting, the messages are still loading, so a failed older one
        // leaves the flag alone.
        if (ticket)
            m_messagesLoading = false;
        co_return;
    }
    if (ticket)
        m_messagesLoading = false;
    // Only the latest of overlapping reloads (opening or closing a conversation drops those
    // before it). A list reload meanwhile puts a new record of the same conversation in place of
    // the one asked for: the answer is still this conversation's.
    if (!ticket || chatRecordId(m_active) != chatRecordId(record))
        co_return;
    // Read before the rows are replaced and the signal goes out, since both can move the view or
    // its range.
    const bool atEnd = viewAtEnd();
    // A reload while the user reads back keeps the older pages in front of the newest one.
    std::optional<ChatRecords> merged = silent ? mergeNewestChatPage(m_messages, page, kPageSize) : std::nullopt;
    // More rows than the page means older ones were kept in front: 80 rows after merging a page of
    // 50 leave 30 older ones. m_hasMore then keeps its value, because the size of the newest page
    // says nothing about what lies before the oldest row held.
    const bool joined = merged && merged->size() > page.size();
    ChatRecords rows = merged ? std::move(*merged) : std::move(page);
    const bool countChanged = rows.size() != m_messages.size();
    if (!joined)
        m_hasMore = rows.size() >= kPageSize;
    m_messages = std::move(rows);
    // True for a loud load, and for a silent one that changed the number of rows while the view
    // was at the end. Going from 50 to 51 rows there gives true; the same change while the user
    // reads further up, or an edit that leaves the count at 50, gives false.
    Q_EMIT messagesReplaced(!silent || (countChanged && atEnd));
    QCoro::Task<> marking = markRead();
    co_await std::move(marking);
}

// Searches from the newest message back. -1 means the message is on none of the pages held, and
// callers must check for it before using the index.
int TeamChatState::messageIndex(qint64 id) const
{
    for (qsizetype i = m_messages.size() - 1; i >= 0; --i) {
        if (chatRecordId(m_messages.at(i)) == id)
            return int(i);
    }
    return -1;
}

// Brings one message up to date where it stands, leaving the other rows alone. It takes the given
// record if its id matches and asks the server otherwise; then it replaces the row, removes it, or
// leaves it without a signal if nothing differs. A message that is not held leads to a silent
// reload of the newest page instead.
QCoro::Task<> TeamChatState::showMessage(qint64 conversationId, qint64 messageId, std::optional<QJsonObject> record)
{
    if (!m_active || chatRecordId(m_active) != conversationId)
        co_return;
    if (messageIndex(messageId) < 0) {
        QCoro::Task<> reload = loadMessages(true);
        co_await std::move(reload);
        co_return;
    }
    // Numbers the reads in the order they began. If read 1 waits for the server while read 2 shows
    // a record that came with an event, m_messageShown holds 2, and the answer of read 1 is
    // dropped when it arrives. The count runs on across conversations; just the shown numbers are
    // cleared.
    const quint64 read = ++m_messageReadCount;
    std::optional<QJsonObject> held;
    if (record && asInt(record->value(QStringLiteral("id"))) == messageId) {
        held = std::move(record);
    } else {
        // Uses current() and not begin(), so reads of several messages can wait side by side
        // without overtaking each other. Opening or closing a conversation invalidates them
        // together.
        const LoadTicket ticket = m_messageReads.current();
        std::optional<QJsonObject> answer;
        try {
            // The page before the next id ends with this message, while the server has it.
            QCoro::Task<QJsonObject> call = comms_api::chatMessages(conversationId, messageId + 1);
            answer = co_await std::move(call);
        } catch (const ApiException&) {
        }
        // A failed request leaves the message as it is. Only an answer that came and lacks the
        // message lets it count as gone further down.
        if (!ticket || !answer)
            co_return;
        for (const ChatRecord& message : chatRecordsOf(*answer)) {
            if (chatRecordId(message) == messageId)
                held = *message;
        }
    }
    // A read that began later has already shown the message as it stood then.
    if (m_messageShown.value(messageId) > read)
        co_return;
    m_messageShown.insert(messageId, read);
    // Looked up again, because an older page put in front or a reload may have moved the row
    // during the wait.
    const int at = messageIndex(messageId);
    if (at < 0)
        co_return;
    if (!held) {
        // Gone at the server.
        m_messages.removeAt(at);
        Q_EMIT messagesReplaced(false);
        co_return;
    }
    if (*m_messages.at(at) == *held)
        co_return;
    m_messages[at] = makeChatRecord(std::move(*held));
    Q_EMIT messageChanged(at);
}

void TeamChatState::setReading(std::function<bool()> reading)
{
    m_reading = std::move(reading);
}

// With no function set, the user counts as reading, and markRead is not held back.
bool TeamChatState::reading() const
{
    return !m_reading || m_reading();
}

// Marks the open conversation read up to the newest message held, provided that the user is
// reading and something is unread. It runs after each load of the messages that lands, and after a
// list load that still gives an unread count.
QCoro::Task<> TeamChatState::markRead()
{
    const ChatRecord record = m_active;
    if (!record || m_messages.isEmpty() || !reading())
        co_return;
    const qint64 upTo = chatRecordId(m_messages.last());
    // The count the list gave may be older than the messages: a message of someone else that
    // came in since the last look is unread as well, whatever the count says.
    bool unread = asInt(record->value(QStringLiteral("unread_count"))) != 0;
    const qint64 own = ownUserId();
    // Looks at the messages after the last one seen, newest first, for one from somebody else.
    // With m_seenUpTo 40 and messages 40, 41 (own) and 42 (a colleague's), 42 makes it unread;
    // with 41 alone it stays read. At the first look m_seenUpTo is 0 and the loop does not run.
    for (auto it = m_messages.crbegin(); !unread && m_seenUpTo > 0 && it != m_messages.crend(); ++it) {
        if (chatRecordId(*it) <= m_seenUpTo)
            break;
        unread = asInt((*it)->value(QStringLiteral("sender_id"))) != own;
    }
    // Moves on even when nothing is sent to the server, so the user's own messages are not gone
    // through again at the next look.
    m_seenUpTo = std::max(m_seenUpTo, upTo);
    if (!unread || upTo <= m_markedUpTo)
        co_return;
    // Raised before the request, so that another call during the wait does not send the same mark
    // again. On failure the old value returns, unless a later call has moved it: a failed 45 goes
    // back to 40, but a 50 set in the meantime stays.
    const qint64 markedBefore = std::exchange(m_markedUpTo, upTo);
    const LoadTicket ticket = m_readMarks.current();
    try {
        QCoro::Task<QJsonObject> call = comms_api::markChatRead(chatRecordId(record), upTo);
        co_await std::move(call);
    } catch (const ApiException&) {
        // The next look tries again.
        if (ticket && m_markedUpTo == upTo)
            m_markedUpTo = markedBefore;
        co_return;
    }
    // Checks the object's life and not the ticket: a mark the server took holds for its
    // conversation even if another has been opened since, and the list may still show that record.
    if (!ticket.ownerAlive())
        co_return;
    record->insert(QStringLiteral("unread_count"), 0);
    // A list reload meanwhile put a fresh record of this conversation in its place.
    if (ticket && m_active && m_active != record)
        m_active->insert(QStringLiteral("unread_count"), 0);
    Q_EMIT conversationsChanged();
}

void TeamChatState::setScrollReader(std::function<std::optional<ScrollPosition>()> reader)
{
    m_scrollReader = std::move(reader);
}

// Asks for an older page once the view is within kTopSlack of the top. m_loadingOlder keeps the
// many scroll steps near the top from starting one request each. Without a reader or a position
// nothing happens.
void TeamChatState::onScroll()
{
    const std::optional<ScrollPosition> at = m_scrollReader ? m_scrollReader() : std::nullopt;
    if (at && at->offset < kTopSlack && !m_loadingOlder && m_hasMore && !m_messages.isEmpty())
        spawn(loadOlder());
}

// Reads the page before the oldest message held and puts it in front. That message's id is both
// the request's limit and the later test of whether the page still joins.
QCoro::Task<> TeamChatState::loadOlder()
{
    if (!m_active || m_messages.isEmpty())
        co_return;
    const ChatRecord record = m_active;
    const qint64 before = chatRecordId(m_messages.first());
    const LoadTicket ticket = m_olderLoads.begin();
    m_loadingOlder = true;
    Q_EMIT loadingOlderChanged();
    std::optional<ChatRecords> older;
    try {
        QCoro::Task<QJsonObject> call = comms_api::chatMessages(chatRecordId(record), before);
        const QJsonObject answer = co_await std::move(call);
        older = chatRecordsOf(answer);
    } catch (const ApiException&) {
    }
    // Another conversation was opened meanwhile: its paging is its own.
    if (!ticket)
        co_return;
    // Put in front only of the message it was asked for: a reload that replaced the messages
    // meanwhile (more came in than a page holds) begins elsewhere, and this page does not join it.
    if (older && !m_messages.isEmpty() && chatRecordId(m_messages.first()) == before) {
        const int count = int(older->size());
        // A full page suggests more before it, a shorter one is the last. If the history ends
        // exactly on a full page, one more request brings 0 rows and ends the paging. After a
        // failure m_hasMore stays true, so a later scroll tries again.
        m_hasMore = count >= kPageSize;
        m_messages = *older + m_messages;
        Q_EMIT messagesPrepended(count);
    }
    // Reached after a failure and after a page that no longer joined as well, or paging would stay
    // blocked.
    m_loadingOlder = false;
    Q_EMIT loadingOlderChanged();
}

void TeamChatState::pollTick()
{
    // Set again before the connection check, so the ticks go on while the socket is up and a link
    // lost later is covered from the next tick.
    m_pollTimer->start(kPollMs);
    if (TeamChatSocket::instance().connected())
        return;
    spawn(loadConversations(true));
    if (m_active)
        spawn(loadMessages(true));
}

// The events share one timer, so a burst of them ends in one list reload and not in one for each
// event.
void TeamChatState::refreshConversationsSoon()
{
    m_refreshTimer->start(kRefreshDelayMs);
}

void TeamChatState::onRefreshTimer()
{
    spawn(loadConversations(true));
}

void TeamChatState::onSocketEvent(const QString& name, const QJsonObject& payload)
{
    const qint64 conversationId = asInt(payload.value(QStringLiteral("conversation_id")));
    if (messageEvents().contains(name)) {
        if (m_active && chatRecordId(m_active) == conversationId) {
            // An edit, a deletion or a reaction names its message, which may be on an older page
            // than the newest one: that message is read again where it stands.
            const QJsonObject carried = payload.value(QStringLiteral("message")).toObject();
            // The id comes from the message the event carries, or from "message_id" if it carries
            // none.
            const QJsonValue named = carried.isEmpty() ? payload.value(QStringLiteral("message_id")) : carried.value(QStringLiteral("id"));
            const qint64 messageId = asInt(named);
            std::optional<QJsonObject> record;
            if (!carried.isEmpty())
                record = carried;
            // A carried record spares the request; without one, showMessage asks the server. A new
            // message, one that is not held, or an event that names no usable id takes the newest
            // page instead.
            if (name != QLatin1String("message:new") && messageId > 0 && messageIndex(messageId) >= 0)
                spawn(showMessage(conversationId, messageId, std::move(record)));
            else
                spawn(loadMessages(true));
        }
        refreshConversationsSoon();
    } else if (listEvents().contains(name)) {
        refreshConversationsSoon();
    } else if (name == QLatin1String("conversation:created")) {
        refreshConversationsSoon();
        TeamChatSocket::instance().subscribe(conversationId);
    } else if (name == QLatin1String("presence")) {
        const qint64 userId = asInt(payload.value(QStringLiteral("user_id")));
        const QString status = asString(payload.value(QStringLiteral("status")));
        // The status is written into the existing records, so whoever holds one of them sees it
        // without a reload of the people.
        for (const ChatRecord& user : std::as_const(m_users)) {
            if (chatRecordId(user) == userId)
                user->insert(QStringLiteral("presence_status"), status);
        }
        Q_EMIT usersChanged();
    } else if (name == QLatin1String("typing")) {
        const qint64 userId = asInt(payload.value(QStringLiteral("user_id")));
        // Otherwise the user would see their own name among those typing.
        if (userId == ownUserId())
            return;
        // Creates the conversation's entry if it has none. Marks are one per user and keep the
        // order in which people began: a repeated "typing" event refreshes the name in place, and
        // a stop removes the mark.
        TypingMarks& marks = m_typing[conversationId];
        const auto it = std::find_if(marks.begin(), marks.end(), [userId](const auto& m) { return m.first == userId; });
        if (payload.value(QStringLiteral("is_typing")).toBool(false)) {
            const QString firstName = asString(payload.value(QStringLiteral("first_name")));
            if (it == marks.end())
                marks.append({userId, firstName});
            else
                it->second = firstName;
        } else if (it != marks.end()) {
            marks.erase(it);
        }
        // One timer serves all conversations, and when it fires clearTyping empties every mark.
        // This way nobody is shown typing for good if their stop event does not arrive.
        m_typingClearTimer->start(kTypingClearMs);
        Q_EMIT typingChanged();
    }
}

void TeamChatState::clearTyping()
{
    if (m_typing.isEmpty())
        return;
    m_typing.clear();
    Q_EMIT typingChanged();
}

// ---- composing ---------------------------------------------------------------------------

void TeamChatState::setPrompts(TeamChatPrompts prompts)
{
    m_prompts = std::move(prompts);
}

void TeamChatState::setTypingNotice(std::function<void(qint64, bool)> notice)
{
    m_typingNotice = std::move(notice);
}

void TeamChatState::onComposerChanged()
{
    if (!m_active)
        return;
    const qint64 conversation = chatRecordId(m_active);
    // The start of typing is announced once, not at each key. m_typingSent stays set until the
    // wait below runs out or the message is sent, and the next change after that announces it
    // again.
    if (!m_composer.text.isEmpty() && !m_typingSent) {
        m_typingSent = true;
        if (m_typingNotice)
            m_typingNotice(conversation, true);
    }
    // The "stopped" notice goes to the conversation of the change that started the wait.
    m_typingConversation = conversation;
    m_typingStopTimer->start(kTypingStopMs);
}

void TeamChatState::onTypingStop()
{
    m_typingSent = false;
    if (m_typingNotice)
        m_typingNotice(m_typingConversation, false);
}

// Sends the composer as a new message or as the saved text of an edit. The text, reply and pending
// records are copied first, since all of them can change while the server answers. On success
// exactly those are taken out, the message is shown, and then the list is reloaded.
QCoro::Task<> TeamChatState::send()
{
    const QString text = m_composer.text.trimmed();
    const bool nothing = text.isEmpty() && m_pendingAttachments.isEmpty() && m_pendingContacts.isEmpty() && !m_editing;
    if (!m_active || m_sending || nothing)
        co_return;
    // The notice that typing stopped goes out right here instead, and would otherwise be sent
    // again when the wait ends.
    m_typingStopTimer->stop();
    const qint64 conversation = chatRecordId(m_active);
    if (m_typingSent) {
        m_typingSent = false;
        if (m_typingNotice)
            m_typingNotice(conversation, false);
    }
    setSending(true);
    const LoadTicket alive = m_lifetime.current();
    // What goes: the composer may change while the server takes it, and only this leaves it.
    const QString typed = m_composer.text;
    const ChatRecord editing = m_editing;
    const ChatRecord replyTo = m_replyTo;
    const ChatRecords attachments = m_pendingAttachments;
    const ChatRecords contacts = m_pendingContacts;
    bool sent = false;
    std::optional<QJsonObject> edited;  // the message as the edit's answer gives it
    try {
        if (editing) {
            QCoro::Task<QJsonObject> call = comms_api::editChatMessage(chatRecordId(editing), text);
            const QJsonObject answer = co_await std::move(call);
            // An answer without a data object leaves the edited message empty, and showMessage
            // then reads it from the server.
            if (const QJsonValue data = answer.value(QStringLiteral("data")); data.isObject())
                edited = data.toObject();
        } else {
            OrderedJsonObject body;
            body.insert(QStringLiteral("body"), text);
            if (replyTo)
                body.insert(QStringLiteral("reply_to_id"), chatRecordId(replyTo));
            if (!attachments.isEmpty()) {
                QJsonArray files;
                for (const ChatRecord& attachment : attachments)
                    files.append(*attachment);
                body.insert(QStringLiteral("attachments"), files);
            }
            if (!contacts.isEmpty()) {
                // Contacts go as ids alone, while attachments above go as the whole records their
                // upload answered with.
                QJsonArray ids;
                for (const ChatRecord& contact : contacts)
                    ids.append(chatRecordId(contact));
                body.insert(QStringLiteral("contact_ids"), ids);
            }
            QCoro::Task<QJsonObject> call = comms_api::sendChatMessage(conversation, std::move(body));
            co_await std::move(call);
        }
        sent = true;
    } catch (const ApiException& e) {
        if (alive.ownerAlive())
            Q_EMIT message(e.error());
    }
    if (!alive.ownerAlive())
        co_return;
    // After a failure the text, reply, edit and pending records are all left in place, so the user
    // can send again.
    if (sent) {
        // Works from the text as typed, not the trimmed one: "hi " is sent as "hi", but "hi " is
        // what has to leave the composer.
        const ComposerText rest = composerWithoutSent(m_composer, typed);
        if (editing && m_editing == editing && rest == ComposerText{}) {
            // The edit is saved as it stood: the composer holds again what it held before.
            leaveEdit();
        } else if (editing && m_editing == editing) {
            // Typed on while the edit was saved: the draft from before the edit comes back, with
            // what was typed after the edited text.
            m_editing.reset();
            // leaveEdit would not do here: it sets the composer to the draft alone, and what was
            // typed during the save would be lost.
            const ComposerText before = std::exchange(m_beforeEdit, {});
            setComposer(composerAfter(before, rest));
        } else {
            setComposer(rest);
        }
        // A reply chosen while this message was on its way belongs to the next one and stays.
        if (replyTo && m_replyTo == replyTo)
            m_replyTo.reset();
        // An edit sends only the text: what waits to go with the next message stays. Of the rest,
        // only what went goes: what was added meanwhile waits for the next message.
        if (!editing) {
            for (const ChatRecord& attachment : attachments)
                m_pendingAttachments.removeOne(attachment);
            for (const ChatRecord& contact : contacts)
                m_pendingContacts.removeOne(contact);
        }
        Q_EMIT composeChanged();
        // An edited message shows where it stands (an older page's too); a new one comes with the
        // newest page.
        QCoro::Task<> reload = editing ? showMessage(conversation, chatRecordId(editing), std::move(edited)) : loadMessages(true);
        co_await std::move(reload);
        if (!alive.ownerAlive())
            co_return;
        spawn(loadConversations(true));
    }
    // Cleared last, after the message has been read back, so that a second send is refused until
    // then. A failed send comes here too, which frees the composer.
    setSending(false);
}

// A deleted message has no menu. The prompt is told whether the message is the user's own and
// answers with a choice for applyMenuChoice, or with nothing if it was dismissed.
QCoro::Task<> TeamChatState::messageMenu(ChatRecord message)
{
    if (!message || asBool(message->value(QStringLiteral("is_deleted"))) || !m_prompts.messageMenu)
        co_return;
    const bool own = ownUserId() == asInt(message->value(QStringLiteral("sender_id")));
    const LoadTicket alive = m_lifetime.current();
    QCoro::Task<std::optional<QString>> asked = m_prompts.messageMenu(message, own);
    const std::optional<QString> choice = co_await std::move(asked);
    if (!alive.ownerAlive() || !choice)
        co_return;
    QCoro::Task<> applied = applyMenuChoice(message, *choice);
    co_await std::move(applied);
}

// Carries out "reply", "edit", "delete" or "react:" followed by the emoji, so "react:x" toggles
// "x". Other choices do nothing.
QCoro::Task<> TeamChatState::applyMenuChoice(ChatRecord message, QString choice)
{
    static const QString react = QStringLiteral("react:");
    if (!message)
        co_return;
    if (choice.startsWith(react)) {
        QCoro::Task<> toggled = toggleReaction(message, choice.mid(react.size()));
        co_await std::move(toggled);
    } else if (choice == QLatin1String("reply")) {
        setReplyTo(message);
    } else if (choice == QLatin1String("edit")) {
        // Must come before setComposer: setEditing saves what the composer holds as the draft, and
        // in the other order it would save the message's own body.
        setEditing(message);
        const QString body = asString(message->value(QStringLiteral("body")));
        // Both positions are set to the end of the text: a body of "hello" gives 5 and 5.
        setComposer({body, int(body.size()), int(body.size())});
    } else if (choice == QLatin1String("delete")) {
        // Taken before the wait. If another conversation is open by the time the server answers,
        // showMessage sees that the ids differ and does nothing.
        const qint64 conversation = chatRecordId(m_active);
        QCoro::Task<bool> call = accepted(comms_api::deleteChatMessage(chatRecordId(message)));
        if (!co_await std::move(call))
            co_return;
        QCoro::Task<> shown = showMessage(conversation, chatRecordId(message), std::nullopt);
        co_await std::move(shown);
    }
}

QCoro::Task<> TeamChatState::toggleReaction(ChatRecord message, QString emoji)
{
    if (!message)
        co_return;
    // A chip pressed again before the message shows the first toggle would take the reaction
    // back at once: the flow lasts until the message shows what the server now holds.
    const FlowTicket flow = m_flows.begin(FlowGuard::key(u"react", chatRecordId(message)));
    // The key is the message, not the emoji: a second reaction to the same message is refused
    // while the first is under way, but other messages can take one meanwhile.
    if (!flow)
        co_return;
    const qint64 conversation = chatRecordId(m_active);
    QCoro::Task<bool> call = accepted(comms_api::toggleChatReaction(chatRecordId(message), emoji));
    if (!co_await std::move(call))
        co_return;
    QCoro::Task<> shown = showMessage(conversation, chatRecordId(message), std::nullopt);
    co_await std::move(shown);
}

QCoro::Task<> TeamChatState::attachFiles()
{
    platform::FileDialogs* dialogs = platform::Registry::fileDialogs();
    if (!dialogs)
        co_return;
    const LoadTicket alive = m_lifetime.current();
    const QString title = i18n::tr(QStringLiteral("chat.attach"));
    QCoro::Task<QStringList> picking = dialogs->openFiles(title, {}, true);
    const QStringList files = co_await std::move(picking);
    if (!alive.ownerAlive() || files.isEmpty())
        co_return;
    beginUpload();
    // The files go up one after another, and the first failure ends the batch. If the second of
    // three fails, the first stays attached and the third is not sent. The whole batch counts as
    // one upload.
    for (const QString& file : files) {
        if (file.isEmpty())
            continue;  // a pick without a local file cannot be read
        UploadOptions options;
        options.fileField = QStringLiteral("files");
        try {
            QCoro::Task<QJsonObject> call = ApiClient::instance().uploadFile(QStringLiteral("/team-chat/upload"), file, options);
            const QJsonObject answer = co_await std::move(call);
            if (!alive.ownerAlive())
                co_return;
            // Added to what is pending at this moment, as the user may have removed or pasted
            // attachments during the upload.
            m_pendingAttachments += chatRecordsOf(answer);
            Q_EMIT composeChanged();
        } catch (const ApiException& e) {
            if (alive.ownerAlive())
                Q_EMIT message(e.error());
            break;
        }
    }
    if (alive.ownerAlive())
        endUpload();
}

QCoro::Task<> TeamChatState::pasteImage()
{
    if (!m_active)
        co_return;
    std::optional<QByteArray> image;
    if (const platform::ClipboardImages* clipboard = platform::Registry::clipboardImages())
        image = clipboard->readImagePng();
    // An image goes before text: if the clipboard has both, the image is uploaded and the text is
    // not inserted. The text is read only without an image or with an empty one.
    if (image && !image->isEmpty()) {
        const LoadTicket alive = m_lifetime.current();
        beginUpload();
        // Clipboard bytes have no file name, so one is made from the current time in milliseconds,
        // which also keeps successive pastes apart.
        const QString name = QStringLiteral("screenshot-") + QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".png");
        try {
            QCoro::Task<QJsonObject> call = ApiClient::instance().uploadBytes(*image, name);
            const QJsonObject answer = co_await std::move(call);
            if (alive.ownerAlive()) {
                m_pendingAttachments += chatRecordsOf(answer);
                Q_EMIT composeChanged();
            }
        } catch (const ApiException& e) {
            if (alive.ownerAlive())
                Q_EMIT message(e.error());
        }
        if (alive.ownerAlive())
            endUpload();
        co_return;
    }
    const platform::ClipboardText* clipboard = platform::Registry::clipboardText();
    const QString text = clipboard ? clipboard->readText() : QString();
    if (!text.isEmpty())
        setComposer(insertIntoComposer(m_composer, text));
}

QCoro::Task<> TeamChatState::shareContacts()
{
    if (!m_prompts.shareContacts)
        co_return;
    const LoadTicket alive = m_lifetime.current();
    QCoro::Task<std::optional<ChatRecords>> asked = m_prompts.shareContacts(m_pendingContacts);
    // The picker starts from the pending contacts, so its result replaces them instead of being
    // added. An empty result clears them; no result leaves them as they are.
    const std::optional<ChatRecords> picked = co_await std::move(asked);
    if (alive.ownerAlive() && picked)
        setPendingContacts(*picked);
}

// Turns a server call into a yes or no for its callers, which go on only after a yes. An error
// text handed to tell goes out through the message signal.
QCoro::Task<bool> TeamChatState::accepted(QCoro::Task<QJsonObject> call)
{
    std::function<void(const QString&)> tell = [this](const QString& text) { Q_EMIT message(text); };
    return comms_api::acceptedFor(this, std::move(call), std::move(tell));
}

// Loads the people if there are none yet, as when the load from start() failed or has not ended.
// False means there is nobody to offer, or that this object went away during the load; its life is
// checked first, before m_users is read.
QCoro::Task<bool> TeamChatState::haveUsers()
{
    if (!m_users.isEmpty())
        co_return true;
    const LoadTicket alive = m_lifetime.current();
    QCoro::Task<> loading = loadUsers();
    co_await std::move(loading);
    co_return alive.ownerAlive() && !m_users.isEmpty();
}

QCoro::Task<> TeamChatState::newDm()
{
    const LoadTicket alive = m_lifetime.current();
    QCoro::Task<bool> team = haveUsers();
    // haveUsers answers false if this object has gone, so the prompts are looked at only after a
    // yes.
    if (!co_await std::move(team) || !m_prompts.pickColleague)
        co_return;
    QCoro::Task<std::optional<qint64>> asked = m_prompts.pickColleague(m_users);
    const std::optional<qint64> userId = co_await std::move(asked);
    if (!alive.ownerAlive() || !userId)
        co_return;
    QCoro::Task<> started = startDm(*userId);
    co_await std::move(started);
}

QCoro::Task<> TeamChatState::startDm(qint64 userId)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("type"), QStringLiteral("dm"));
    // A list even for one person: user 7 goes as [7], the same field that newGroup fills with
    // several ids.
    body.insert(QStringLiteral("user_ids"), QJsonArray{userId});
    QCoro::Task<> created = createConversation(std::move(body));
    co_await std::move(created);
}

QCoro::Task<> TeamChatState::newGroup()
{
    const LoadTicket alive = m_lifetime.current();
    QCoro::Task<bool> team = haveUsers();
    if (!co_await std::move(team) || !m_prompts.newGroup)
        co_return;
    QCoro::Task<std::optional<NewChatGroup>> asked = m_prompts.newGroup(m_users);
    const std::optional<NewChatGroup> group = co_await std::move(asked);
    // A dismissed prompt and a group without people both end here, and nothing is created.
    if (!alive.ownerAlive() || !group || group->userIds.isEmpty())
        co_return;
    QJsonArray ids;
    for (const qint64 id : group->userIds)
        ids.append(id);
    OrderedJsonObject body;
    body.insert(QStringLiteral("type"), QStringLiteral("group"));
    body.insert(QStringLiteral("name"), group->name.trimmed());
    body.insert(QStringLiteral("user_ids"), ids);
    QCoro::Task<> created = createConversation(std::move(body));
    co_await std::move(created);
}

// The common end of startDm and newGroup: creates the conversation, reads the list again and opens
// the new one.
QCoro::Task<> TeamChatState::createConversation(OrderedJsonObject body)
{
    const LoadTicket alive = m_lifetime.current();
    QJsonObject answer;
    try {
        QCoro::Task<QJsonObject> call = comms_api::createChatConversation(std::move(body));
        answer = co_await std::move(call);
    } catch (const ApiException& e) {
        if (alive.ownerAlive())
            Q_EMIT message(e.error());
        co_return;
    }
    if (!alive.ownerAlive())
        co_return;
    // Waited for, so that the list can already hold the new conversation and it can be opened by
    // the list's own record.
    QCoro::Task<> reload = loadConversations(true);
    co_await std::move(reload);
    if (!alive.ownerAlive())
        co_return;
    const QJsonValue data = answer.value(QStringLiteral("data"));
    if (data.isObject()) {
        const qint64 id = asInt(data.toObject().value(QStringLiteral("id")));
        ChatRecord shown;
        for (const ChatRecord& record : std::as_const(m_conversations)) {
            if (chatRecordId(record) == id) {
                shown = record;
                break;
            }
        }
        // If the list has no such id, for example because the reload failed or was overtaken, the
        // conversation opens from the record in the answer. The next list load that holds it swaps
        // in the list's record.
        select(shown ? shown : makeChatRecord(data.toObject()));
    }
    setTab(0);
}

}  // namespace orvo
