#pragma once
// The social messages inbox without widgets: the conversations of the company's social and
// messenger accounts with their account and platform filters and a local search, the statistics,
// the conversation open with its messages and the reply being sent, the contact linked to it, and
// the live refresh from the server's event stream (with a slow poll while the stream is down).
//
// Records are the server's JSON objects held by reference (ChatRecord): the open conversation is
// the very record of the list it was opened from, so a change made to it in place (its unread
// count, its contact) shows in the list row too until the next reload replaces the list.

#include "screens/comms/team_chat_rules.h"
#include "services/sse_parser.h"
#include "utils/clock.h"
#include "utils/flow_guard.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvo {

class SseConnection;

namespace social {

// The platform ids the platform filter offers, in its order.
const QStringList& filterPlatforms();
// The name a conversation goes by: its linked contact's, else the sender's on the platform, else
// whatever contact name it has, else "—".
QString displayName(const QJsonObject& conversation);
// Linked to a contact of the company ("contact_id" above 0).
bool isLinked(const QJsonObject& conversation);
// The linked contact's first and last name ("" when both are empty).
QString contactName(const QJsonObject& conversation);
// The conversations shown: those of `platform` exactly (all for none) whose display name or last
// message holds the trimmed search text, letter case aside.
ChatRecords filtered(const ChatRecords& conversations, const QString& search, const std::optional<QString>& platform);
// An account's name ("account_name", else "name", else "—") and id (0 when unreadable).
QString accountName(const QJsonObject& account);
qint64 accountId(const QJsonObject& account);
// A message sent by the company.
bool isOutbound(const QJsonObject& message);
// The icon of an outbound message's delivery state; nothing for a state without one.
std::optional<QString> statusIcon(const QString& status);

}  // namespace social

class SocialMessagesState : public QObject {
    Q_OBJECT
public:
    static constexpr int kRefreshDelayMs = 500;
    static constexpr int kPollMs = 180 * 1000;

    // `clock` (tests) must outlive the state; the system clock by default.
    explicit SocialMessagesState(QObject* parent = nullptr, realtime::Clock* clock = nullptr);
    ~SocialMessagesState() override;

    // The first loads (none awaited), the event stream and the poll.
    void start();

    const ChatRecords& conversations() const { return m_conversations; }
    const QList<QJsonObject>& accounts() const { return m_accounts; }
    const QJsonObject& stats() const { return m_stats; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    bool live() const { return m_live; }
    bool sending() const { return m_sending; }

    const QString& searchText() const { return m_search; }
    void setSearchText(const QString& text);
    const std::optional<QString>& accountFilter() const { return m_accountFilter; }
    // Reloads the list from the server (the account is the server's filter).
    void setAccountFilter(std::optional<QString> accountId);
    const std::optional<QString>& platformFilter() const { return m_platformFilter; }
    void setPlatformFilter(std::optional<QString> platform);
    // The conversations the search and the platform filter let through.
    ChatRecords filtered() const;

    const ChatRecord& activeConversation() const { return m_active; }
    // The page's running flows: a conversation's contact linked or unlinked.
    FlowGuard* flows() { return &m_flows; }
    const ChatRecords& messages() const { return m_messages; }
    // What the reply field holds (the view keeps it in step).
    const QString& composerText() const { return m_composer; }
    void setComposerText(const QString& text);

    [[nodiscard]] QCoro::Task<> loadAll();
    [[nodiscard]] QCoro::Task<> loadStats();
    [[nodiscard]] QCoro::Task<> loadAccounts();
    // A silent load shows no spinner and no failure, and keeps the list on a failure.
    [[nodiscard]] QCoro::Task<> loadConversations(bool silent = false);
    // Opens `conversation` (a record of the list), loads its messages, then clears its unread
    // count and reloads the statistics.
    [[nodiscard]] QCoro::Task<> openConversation(ChatRecord conversation);
    // Back to the list (the narrow layout): nothing is open any more; the list and the
    // statistics reload silently.
    void closeConversation();
    [[nodiscard]] QCoro::Task<> reloadOpenConversation(bool silent = false);
    // Sends the reply field's text to the open conversation's sender.
    [[nodiscard]] QCoro::Task<> send();
    // Ties the open conversation to `contact` (a record of the contact search) / unties it.
    [[nodiscard]] QCoro::Task<> linkContact(QJsonObject contact);
    [[nodiscard]] QCoro::Task<> unlinkContact();
    // The refresh button: the list (with its spinner) and the statistics.
    void refresh();

    void onStreamEvent(const SseEvent& event);
    void onStreamState(bool connected);
    SseConnection* stream() const { return m_sse; }

Q_SIGNALS:
    // The list, its loading flag or its failure changed.
    void listChanged();
    void statsChanged();
    void accountsChanged();
    void liveChanged();
    // Another conversation is open, or none.
    void activeChanged();
    // The open conversation's record changed in place (its contact).
    void activeRecordChanged();
    void messagesChanged();
    void sendingChanged();
    // The reply field's text was set from here (cleared, or given back after a refusal).
    void composerChanged();
    // A failure to show in the snack bar, as the server worded it.
    void message(const QString& text);

private:
    void liveRefresh();
    // POSTs `body` for the open conversation; a refusal goes to the snack bar. True on success
    // while the state still stands.
    [[nodiscard]] QCoro::Task<bool> postForOpen(QString path, QJsonObject body);
    // The open record's contact changed in place: the strip, the list's mark, a silent reload.
    void linkChanged();

    realtime::Clock& m_clock;
    std::unique_ptr<realtime::Timer> m_refreshTimer;
    std::unique_ptr<realtime::Timer> m_pollTimer;
    SseConnection* m_sse = nullptr;
    ChatRecords m_conversations;
    QList<QJsonObject> m_accounts;
    QJsonObject m_stats;
    bool m_loading = true;
    std::optional<QString> m_error;
    bool m_live = false;
    bool m_sending = false;
    QString m_search;
    std::optional<QString> m_accountFilter;
    std::optional<QString> m_platformFilter;
    ChatRecord m_active;
    ChatRecords m_messages;
    QString m_composer;
    LoadGuard m_listLoads{this};
    LoadGuard m_statsLoads{this};
    LoadGuard m_accountLoads{this};
    LoadGuard m_messageLoads{this};
    FlowGuard m_flows;
};

}  // namespace orvo
