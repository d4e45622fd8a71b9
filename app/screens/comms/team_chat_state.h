#pragma once

// Team chat without widgets: the user's conversations, the team (the people tab), the open
// conversation and its messages page by page, the read mark, the live events of the program's
// team-chat socket with a 10 s poll while it is down, the typing marks of others, the search of
// both tabs, and what the composer holds. The page (TeamChatScreen) and its views read it and call
// its operations; it tells them what changed through one signal per part, so that only that part
// is rebuilt.

#include "screens/comms/team_chat_rules.h"
#include "utils/flow_guard.h"
#include "utils/load_guard.h"
#include "utils/ordered_json.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvo {

namespace realtime {
class Clock;
class Timer;
}  // namespace realtime

// A new group as its dialog leaves it: the name typed and the colleagues ticked, in the order of
// ticking.
struct NewChatGroup {
    QString name;
    QList<qint64> userIds;
};

// What the composing operations ask the user. The page answers with its dialogs; each gives
// nothing when the dialog was closed without a choice. An operation whose question is not given
// does nothing.
struct TeamChatPrompts {
    // The menu of a message: "react:" and an emoji, "reply", and for the user's own messages
    // "edit" and "delete".
    std::function<QCoro::Task<std::optional<QString>>(ChatRecord message, bool own)> messageMenu;
    // One colleague for a new direct conversation: their id.
    std::function<QCoro::Task<std::optional<qint64>>(ChatRecords users)> pickColleague;
    std::function<QCoro::Task<std::optional<NewChatGroup>>(ChatRecords users)> newGroup;
    // The contacts to share with the next message, starting from those already picked.
    std::function<QCoro::Task<std::optional<ChatRecords>>(ChatRecords picked)> shareContacts;
};

class TeamChatState : public QObject {
    Q_OBJECT
public:
    // Where the message list stands: its scroll offset (0 at the top, the oldest message) and the
    // largest offset it can take.
    struct ScrollPosition {
        int offset = 0;
        int maximum = 0;
    };

    static constexpr int kPageSize = 50;
    static constexpr int kPollMs = 10000;
    static constexpr int kRefreshDelayMs = 400;
    static constexpr int kTypingClearMs = 4000;
    // The others hear that the user stopped typing this long after the last change.
    static constexpr int kTypingStopMs = 2500;
    // The reader is "at the end" closer than this to it, and near the top closer than this.
    static constexpr int kEndSlack = 80;
    static constexpr int kTopSlack = 60;

    // `clock` (tests) must outlive the state; the system clock by default.
    explicit TeamChatState(QObject* parent = nullptr, realtime::Clock* clock = nullptr);
    ~TeamChatState() override;

    // The visit begins: the conversations (with the spinner) and the team load, the poll starts,
    // the socket is asked to connect and its events are followed. Once; later calls do nothing.
    void start();

    const ChatRecords& conversations() const { return m_conversations; }
    const ChatRecords& users() const { return m_users; }
    // 0 the conversations, 1 the people.
    int tab() const { return m_tab; }
    void setTab(int tab);
    // The open conversation: after a list reload that holds its id, that reload's record.
    const ChatRecord& activeConversation() const { return m_active; }
    std::optional<qint64> selectedId() const;
    // The open conversation's messages, oldest first.
    const ChatRecords& messages() const { return m_messages; }
    // The first conversation load runs (the page shows its spinner).
    bool loading() const { return m_loading; }
    bool loadingOlder() const { return m_loadingOlder; }
    bool hasMore() const { return m_hasMore; }
    // The failure of the first conversation load, until a load succeeds.
    const std::optional<QString>& error() const { return m_error; }

    const QString& search() const { return m_search; }
    void setSearch(const QString& text);
    ChatRecords filteredConversations() const;
    ChatRecords filteredUsers() const;
    // The typing line of the open conversation.
    std::optional<QString> typingText() const;
    const QMap<qint64, TypingMarks>& typingByConversation() const { return m_typing; }
    // The signed-in user's id; -1 without one.
    static qint64 ownUserId();

    // What the composer holds and what waits to be sent with it. The operations that send and
    // collect them set them through the setters.
    const ComposerText& composer() const { return m_composer; }
    void setComposer(const ComposerText& composer);
    bool sending() const { return m_sending; }
    bool uploading() const { return m_uploading; }
    const ChatRecord& replyTo() const { return m_replyTo; }
    const ChatRecord& editing() const { return m_editing; }
    const ChatRecords& pendingAttachments() const { return m_pendingAttachments; }
    const ChatRecords& pendingContacts() const { return m_pendingContacts; }
    void setSending(bool sending);
    // Replying and editing exclude each other: setting one clears the other. An edit that begins
    // keeps what the composer held, for when the edit is left.
    void setReplyTo(ChatRecord message);
    void setEditing(ChatRecord message);
    void setPendingAttachments(ChatRecords attachments);
    void setPendingContacts(ChatRecords contacts);
    // The composer's banner closed: neither reply nor edit. A reply's text stays (it is still the
    // user's message); an edit gives the composer back what it held before the edit began.
    void cancelCompose();
    void removeAttachment(const ChatRecord& attachment);
    void removeContact(const ChatRecord& contact);

    // ---- composing: every operation shows a refusal as message() and changes nothing the user
    // prepared; nothing is shown before the server accepted it (the read after it shows it: the
    // newest page for a new message, the message itself, wherever it stands, for an edit, a
    // deletion or a reaction).
    void setPrompts(TeamChatPrompts prompts);
    // Sends the composer's text with the reply target, the attachments and the contacts, or saves
    // the edit. Nothing without an open conversation, while a send runs, or with nothing to send.
    // Once the server took it, only what went goes from the composer: text typed after it and
    // files, contacts or a reply target added meanwhile stay, also in another conversation.
    [[nodiscard]] QCoro::Task<> send();
    // The menu of `message` (none for a deleted one), then what was chosen in it.
    [[nodiscard]] QCoro::Task<> messageMenu(ChatRecord message);
    // A choice of the message menu: "react:" and an emoji, "reply", "edit" or "delete" (at once).
    [[nodiscard]] QCoro::Task<> applyMenuChoice(ChatRecord message, QString choice);
    // Done once the message shows the reaction the server now holds; a press meanwhile is ignored.
    [[nodiscard]] QCoro::Task<> toggleReaction(ChatRecord message, QString emoji);
    // Picks files and uploads them one after the other; a refusal stops the rest of the batch.
    [[nodiscard]] QCoro::Task<> attachFiles();
    // An image on the clipboard goes up as an attachment; else the clipboard's text replaces the
    // composer's selection.
    [[nodiscard]] QCoro::Task<> pasteImage();
    [[nodiscard]] QCoro::Task<> shareContacts();
    [[nodiscard]] QCoro::Task<> newDm();
    // Opens the direct conversation with `userId` (the server gives the existing one) and shows
    // the conversations tab.
    [[nodiscard]] QCoro::Task<> startDm(qint64 userId);
    [[nodiscard]] QCoro::Task<> newGroup();
    // Where typing notices go (the team-chat socket by default; tests listen here).
    void setTypingNotice(std::function<void(qint64 conversationId, bool typing)> notice);
    bool typingSent() const { return m_typingSent; }

    // Reloads the conversations; only the latest load's answer is used. Never throws.
    [[nodiscard]] QCoro::Task<> loadConversations(bool silent = false);
    [[nodiscard]] QCoro::Task<> loadUsers();
    // Opens `conversation` (one of conversations()) and loads its newest page.
    void select(ChatRecord conversation);
    // Nothing open any more (the narrow page's back arrow, leaving a group).
    void closeConversation();
    // The newest page of the open conversation; with `silent`, no jump to the end unless the
    // reader was there and the count changed, and the page joins the messages loaded (the older
    // pages and the reader's place stay). Never throws.
    [[nodiscard]] QCoro::Task<> loadMessages(bool silent = false);
    // The page before the oldest loaded message, put in front. Never throws.
    [[nodiscard]] QCoro::Task<> loadOlder();
    // Marks the open conversation read up to its newest loaded message, while the user sees it
    // and something in it is unread: the count the list gave, or a message of someone else that
    // came in since the last look. Never the same mark twice.
    [[nodiscard]] QCoro::Task<> markRead();
    // Whether the user sees the open conversation now (its window shown); always without one.
    // While not, messages that come in stay unread.
    void setReading(std::function<bool()> reading);
    // The message list moved: near the top it asks for the older page.
    void onScroll();
    // How the message list stands now; nothing before it has a scroll position.
    void setScrollReader(std::function<std::optional<ScrollPosition>()> reader);

    // One event of the socket.
    void onSocketEvent(const QString& name, const QJsonObject& payload);
    // The conversation list reloads (silently) once the events stop for kRefreshDelayMs.
    void refreshConversationsSoon();

Q_SIGNALS:
    // loading() or error() changed.
    void loadStateChanged();
    // The conversation rows changed: the list, a record in place (an unread count), the open one.
    void conversationsChanged();
    void usersChanged();
    void tabChanged();
    void searchChanged();
    // A conversation was opened or closed.
    void activeChanged();
    // The messages were replaced (or the newest page read again joined them); with `toEnd` the
    // list shows its newest message after the next frame, else it keeps the message being read
    // where it is.
    void messagesReplaced(bool toEnd);
    // `count` older messages came in front.
    void messagesPrepended(int count);
    // Message `index` was read again: its row (and the quotes of it) show what it holds now.
    void messageChanged(int index);
    void loadingOlderChanged();
    // Sending, uploading, the reply or edit target or the pending items changed.
    void composeChanged();
    // The composer's text or selection changed (also through the program).
    void composerChanged();
    void typingChanged();
    // A text for the snack bar.
    void message(const QString& text);

private:
    void pollTick();
    // After an action on message `messageId` of conversation `conversationId`, or an event about
    // it: the message as the server holds it, wherever it stands among those loaded (an older
    // page's too). `record` when the answer or the event carried the whole message, else the page
    // that ends with it is read. One not loaded comes with the newest page. Nothing once another
    // conversation is open. Never throws.
    [[nodiscard]] QCoro::Task<> showMessage(qint64 conversationId, qint64 messageId, std::optional<QJsonObject> record);
    // The position of message `id` among those loaded; -1 when it is not loaded.
    int messageIndex(qint64 id) const;
    // The socket's link came or went: after it was lost, what was said meanwhile is read again.
    void onSocketConnection(bool connected);
    bool reading() const;
    // Ends an edit: the composer goes back to what it held when the edit began.
    void leaveEdit();
    // The open conversation's loads, paging back and read marks end (another one opens, or none).
    void dropConversationWork();
    void onRefreshTimer();
    void clearTyping();
    bool viewAtEnd() const;
    void onComposerChanged();
    void onTypingStop();
    void beginUpload();
    void endUpload();
    [[nodiscard]] QCoro::Task<> createConversation(OrderedJsonObject body);
    // Waits for `call`; a refusal shows as message(). True when the server took it and the state
    // is still there.
    [[nodiscard]] QCoro::Task<bool> accepted(QCoro::Task<QJsonObject> call);
    // The team, loaded first when there is none yet; false when there is none after all (or the
    // state is gone).
    [[nodiscard]] QCoro::Task<bool> haveUsers();

    ChatRecords m_conversations;
    ChatRecords m_users;
    int m_tab = 0;
    ChatRecord m_active;
    ChatRecords m_messages;
    bool m_loading = true;
    bool m_loadingOlder = false;
    bool m_hasMore = true;
    std::optional<QString> m_error;
    QString m_search;
    QMap<qint64, TypingMarks> m_typing;

    ComposerText m_composer;
    bool m_sending = false;
    bool m_uploading = false;
    int m_uploads = 0;  // running uploads: file batches and pasted images
    bool m_typingSent = false;
    qint64 m_typingConversation = 0;  // whose "stopped typing" the stop timer sends
    std::function<void(qint64, bool)> m_typingNotice;
    TeamChatPrompts m_prompts;
    ChatRecord m_replyTo;
    ChatRecord m_editing;
    ComposerText m_beforeEdit;  // the composer when the edit began
    ChatRecords m_pendingAttachments;
    ChatRecords m_pendingContacts;

    bool m_started = false;
    bool m_messagesLoading = false;  // the latest load of the open conversation's messages runs
    bool m_socketLost = false;
    std::function<bool()> m_reading;
    // Of the open conversation: the newest message looked at while the user saw it, and the
    // newest one marked read.
    qint64 m_seenUpTo = 0;
    qint64 m_markedUpTo = 0;
    std::function<std::optional<ScrollPosition>()> m_scrollReader;
    LoadGuard m_conversationLoads{this};
    LoadGuard m_userLoads{this};
    LoadGuard m_messageLoads{this};
    LoadGuard m_olderLoads{this};
    LoadGuard m_readMarks{this};
    LoadGuard m_messageReads{this};  // reads of one message, dropped when another conversation opens
    // Of each message read again: the latest read whose answer was shown, by message id. An
    // answer to a read that began before one already shown is older than what shows.
    QHash<qint64, quint64> m_messageShown;
    quint64 m_messageReadCount = 0;
    LoadGuard m_lifetime{this};  // only ever asked whether the state still exists
    FlowGuard m_flows;  // a message's reaction
    std::unique_ptr<realtime::Timer> m_pollTimer;
    std::unique_ptr<realtime::Timer> m_refreshTimer;
    std::unique_ptr<realtime::Timer> m_typingClearTimer;
    std::unique_ptr<realtime::Timer> m_typingStopTimer;
};

}  // namespace orvo
