#pragma once
// The e-mail inbox without widgets: the thread list with its search and mailbox filter, the
// counters, the mailboxes, the thread open in the two-pane layout, and the live refresh from the
// server's e-mail event stream.
#include "models/email.h"
#include "services/sse_parser.h"
#include "utils/clock.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace orvo {

class SseConnection;

class EmailState : public QObject {
    Q_OBJECT
public:
    static constexpr int kSearchDelayMs = 400;
    static constexpr int kRefreshDelayMs = 600;

    // `clock` (tests) must outlive the state; the system clock by default.
    explicit EmailState(QObject* parent = nullptr, realtime::Clock* clock = nullptr);
    ~EmailState() override;

    // The first loads (list, mailboxes, counters, none awaited) and the event stream.
    void start();

    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    // The failure of a load for another search or mailbox than the rows shown before it: the
    // list shows it (with Retry) in place of the rows, which are gone; the page stays.
    const std::optional<QString>& listError() const { return m_listError; }
    const QList<EmailThread>& threads() const { return m_threads; }
    const QList<EmailAccount>& accounts() const { return m_accounts; }
    const QJsonObject& stats() const { return m_stats; }
    // The mailboxes that can send, in list order: the only ones the compose sheet offers.
    QList<EmailAccount> senders() const;

    const QString& searchText() const { return m_search; }
    // The list reloads 400 ms after the last change.
    void setSearchText(const QString& text);
    const std::optional<qint64>& accountFilter() const { return m_accountFilter; }
    // Nothing: every mailbox. The list reloads at once.
    void setAccountFilter(std::optional<qint64> accountId);

    // The thread open beside the list (two-pane layout); it stays chosen while a reload leaves it
    // out, and shows again when it is listed again.
    const std::optional<QString>& selectedThreadId() const { return m_selectedThreadId; }
    void selectThread(const QString& threadId);
    // The listed thread of the chosen id; nothing while none is chosen or it is not listed.
    std::optional<EmailThread> selectedThread() const;

    // The thread list: only the answer of the latest request is applied. A reload of a filled
    // list keeps its rows on screen. A failure of the first load shows its text in place of the
    // page; a later one keeps the rows when they answer the same query (refreshFailed), else it
    // takes their place in the list (listError).
    [[nodiscard]] QCoro::Task<> load();
    // The counters and the mailboxes; a failure keeps what was shown.
    [[nodiscard]] QCoro::Task<> loadStats();
    [[nodiscard]] QCoro::Task<> loadAccounts();
    // The list and the counters, both started, neither awaited.
    void refreshAll();
    // The list, then the counters (the refresh button and F5); done when both are.
    [[nodiscard]] QCoro::Task<> reloadAll();

    // An event of the stream: "new_message" and "email_processed" (re)start the live refresh.
    void onStreamEvent(const SseEvent& event);
    SseConnection* stream() const { return m_sse; }

Q_SIGNALS:
    // The list, its loading flag or its failure changed.
    void listChanged();
    void statsChanged();
    void accountsChanged();
    // The chosen thread changed (the rows' marks and the detail pane).
    void selectionChanged();
    // A later load failed: the list and the open thread shown before stay; this tells why.
    void refreshFailed(const QString& message);

private:
    realtime::Clock& m_clock;
    std::unique_ptr<realtime::Timer> m_searchDebounce;
    std::unique_ptr<realtime::Timer> m_refreshDebounce;
    SseConnection* m_sse = nullptr;
    bool m_loading = true;
    std::optional<QString> m_error;
    // A list was shown: later loads run behind it, without the page spinner or error page.
    bool m_shown = false;
    std::optional<QString> m_listError;
    QMap<QString, QString> m_shownQuery;  // the query the rows shown (or listError) answer
    QList<EmailThread> m_threads;
    QList<EmailAccount> m_accounts;
    QJsonObject m_stats;
    QString m_search;
    std::optional<qint64> m_accountFilter;
    std::optional<QString> m_selectedThreadId;
    LoadGuard m_listLoads{this};
    LoadGuard m_statsLoads{this};
    LoadGuard m_accountLoads{this};
};

}  // namespace orvo
