/*
 * Holds the inbox's threads, counters and mailboxes and reads them through email_api. start()
 * loads all three and opens the event stream; afterwards a search, a filter or a stream event
 * leads to new loads, the first and the last by way of a delay timer. A load takes a ticket before
 * it waits and drops its answer if the ticket no longer holds; otherwise it stores the answer and
 * signals the screen.
 */
#include "screens/comms/email_state.h"

#include "api/api_exception.h"
#include "api/call_failure.h"
#include "screens/comms/email_api.h"
#include "screens/comms/email_text.h"
#include "services/realtime.h"
#include "utils/spawn.h"

#include <exception>

namespace orvo {

// Both timers are made from m_clock, so that member has to be initialised before them.
EmailState::EmailState(QObject* parent, realtime::Clock* clock)
    : QObject(parent), m_clock(clock ? *clock : realtime::systemClock()),
      m_searchDebounce(m_clock.createTimer(QStringLiteral("email-search"))),
      m_refreshDebounce(m_clock.createTimer(QStringLiteral("email-refresh")))
{
    m_searchDebounce->onTimeout = [this] { spawn(load()); };
    m_refreshDebounce->onTimeout = [this] { refreshAll(); };
}

EmailState::~EmailState()
{
    // The timers' callbacks capture this, so they are stopped before the members go.
    m_searchDebounce->stop();
    m_refreshDebounce->stop();
    if (m_sse)
        m_sse->dispose();
}

void EmailState::start()
{
    spawn(load());
    spawn(loadAccounts());
    spawn(loadStats());
    if (m_sse)
        return;
    // Made once: a second start() reloads the data but keeps the open stream. The signal is
    // connected before the stream, so no early event is missed.
    m_sse = new SseConnection(QStringLiteral("/email/stream"), this, &m_clock);
    connect(m_sse, &SseConnection::events, this, &EmailState::onStreamEvent);
    m_sse->connect();
}

QList<EmailAccount> EmailState::senders() const
{
    return email_text::senders(m_accounts);
}

void EmailState::setSearchText(const QString& text)
{
    // The text is stored at once, so a load started for another reason during the delay already
    // uses it.
    m_search = text;
    m_searchDebounce->start(kSearchDelayMs);
}

void EmailState::setAccountFilter(std::optional<qint64> accountId)
{
    m_accountFilter = accountId;
    spawn(load());
}

void EmailState::selectThread(const QString& threadId)
{
    if (m_selectedThreadId == threadId)
        return;
    m_selectedThreadId = threadId;
    Q_EMIT selectionChanged();
}

std::optional<EmailThread> EmailState::selectedThread() const
{
    if (!m_selectedThreadId)
        return std::nullopt;
    for (const EmailThread& thread : m_threads) {
        if (thread.threadId == *m_selectedThreadId)
            return thread;
    }
    return std::nullopt;
}

QCoro::Task<> EmailState::load()
{
    const LoadTicket ticket = m_listLoads.begin();
    // Behind a shown list (a search without results included) the load is silent: the search
    // field stays where the keys go.
    m_loading = !m_shown;
    m_error.reset();
    Q_EMIT listChanged();
    // Kept for after the wait: m_search may have moved on by then, and the answer must be recorded
    // under the query that was asked.
    const QueryMap query = email_api::threadsQuery(m_search, m_accountFilter);
    std::optional<QList<EmailThread>> rows;
    std::optional<QString> failure;
    try {
        QCoro::Task<QList<EmailThread>> call = email_api::threads(query);
        rows = co_await std::move(call);
    } catch (const ApiException& e) {
        failure = e.error();
    } catch (const std::exception& e) {
        failure = unreadableAnswer("e-mail thread list", e);
    }
    // Tested before any member is touched, since the state may have been destroyed during the
    // wait.
    if (!ticket)
        co_return;
    m_loading = false;
    if (rows) {
        m_threads = std::move(*rows);
        m_shown = true;
        m_shownQuery = query;
        m_listError.reset();
    } else if (failure && m_shown && query == m_shownQuery && !m_listError) {
        // The rows shown answer this very query: they stay, and the snack bar says why they
        // were not read again.
        Q_EMIT listChanged();
        Q_EMIT refreshFailed(*failure);
        co_return;
    } else if (failure && m_shown) {
        // The rows shown answer another search or mailbox: under this one they would mislead.
        m_threads.clear();
        // Rows and query now agree again, but m_listError is set; a retry that fails too therefore
        // comes back here instead of counting as a refresh of shown rows.
        m_shownQuery = query;
        m_listError = failure;
    } else {
        // Nothing has ever been shown, so the failure takes the whole page.
        m_error = failure;
    }
    Q_EMIT listChanged();
}

QCoro::Task<> EmailState::loadStats()
{
    const LoadTicket ticket = m_statsLoads.begin();
    std::optional<QJsonObject> stats;
    try {
        QCoro::Task<QJsonObject> call = email_api::stats();
        stats = co_await std::move(call);
    } catch (const std::exception&) {
        // The counters are secondary: the last ones stay.
    }
    // Equal counters emit nothing, which spares the screen a redraw.
    if (!ticket || !stats || *stats == m_stats)
        co_return;
    m_stats = std::move(*stats);
    Q_EMIT statsChanged();
}

QCoro::Task<> EmailState::loadAccounts()
{
    const LoadTicket ticket = m_accountLoads.begin();
    std::optional<QList<EmailAccount>> accounts;
    try {
        QCoro::Task<QList<EmailAccount>> call = email_api::accounts();
        accounts = co_await std::move(call);
    } catch (const std::exception&) {
        // The mailbox list is secondary: the last one stays.
    }
    if (!ticket || !accounts)
        co_return;
    m_accounts = std::move(*accounts);
    Q_EMIT accountsChanged();
}

void EmailState::refreshAll()
{
    spawn(load());
    spawn(loadStats());
}

QCoro::Task<> EmailState::reloadAll()
{
    // load() begins a ticket of its own, so this one serves only to tell whether the state still
    // exists after the wait.
    const LoadTicket alive = m_listLoads.current();
    QCoro::Task<> list = load();
    co_await std::move(list);
    if (!alive.ownerAlive())
        co_return;
    QCoro::Task<> counters = loadStats();
    co_await std::move(counters);
}

void EmailState::onStreamEvent(const SseEvent& event)
{
    if (event.name != QLatin1String("new_message") && event.name != QLatin1String("email_processed"))
        return;
    // Refreshing after a delay lets events that arrive close together share one reload.
    m_refreshDebounce->start(kRefreshDelayMs);
}

}  // namespace orvo
