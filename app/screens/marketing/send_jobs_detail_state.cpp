/*
 * Reads a job and then one page of its recipients from the API, keeps the last good answers, and
 * signals when the job or the recipients changed. The first showing, the timer and a finished
 * action all go through loadAll, which awaits the two loads in turn and then lets schedule()
 * decide on the next refresh. Tickets taken before each wait tell afterwards whether the object
 * still lives and whether a newer load has replaced this one. The page and the status filter are
 * shared state: each recipient load, a timed one included, sends their current values.
 */
#include "screens/marketing/send_jobs_detail_state.h"

#include "api/api_client.h"
#include "api/call_failure.h"
#include "utils/clock.h"
#include "utils/spawn.h"

#include <exception>

#define L QStringLiteral

namespace orvo {

using send_jobs::JobAction;

JobDetailSheetState::JobDetailSheetState(JobSheetDef def, realtime::Clock* clock, QObject* parent)
    : QObject(parent), m_def(std::move(def))
{
    realtime::Clock& timers = clock ? *clock : realtime::systemClock();
    m_refreshTimer = timers.createTimer(kRefreshTimer);
    // Timed reloads are quiet, so the recipient list is not put back into its loading state every
    // 5 s.
    m_refreshTimer->onTimeout = [this] { spawn(loadAll(LoadMode::quiet)); };
}

JobDetailSheetState::~JobDetailSheetState()
{
    m_refreshTimer->stop();
}

bool JobDetailSheetState::refreshArmed() const
{
    return m_refreshTimer->isActive();
}

QList<JobAction> JobDetailSheetState::actions() const
{
    if (!m_job)
        return {};
    return send_jobs::detailActions(m_def.kind, *m_job, m_breakdown, m_def.canManage);
}

QString JobDetailSheetState::jobPath() const
{
    return send_jobs::endpoint(m_def.kind) + L("/") + QString::number(m_def.jobId);
}

void JobDetailSheetState::start()
{
    if (m_started)
        return;
    m_started = true;
    spawn(loadAll());
}

QCoro::Task<> JobDetailSheetState::loadAll(LoadMode mode)
{
    // Taken before the first wait, because the object can be destroyed while an answer is pending;
    // members may be touched afterwards only if the ticket still says the owner lives.
    const LoadTicket alive = m_alive.current();
    QCoro::Task<> detail = loadDetail();
    co_await std::move(detail);
    if (!alive.ownerAlive())
        co_return;
    QCoro::Task<> recipients = loadRecipients(mode);
    co_await std::move(recipients);
    if (!alive.ownerAlive())
        co_return;
    // Comes after both loads, so the decision uses the status just read and the 5 s are counted
    // anew from here.
    schedule();
}

QCoro::Task<> JobDetailSheetState::loadDetail()
{
    const LoadTicket ticket = m_detailLoads.begin();
    QJsonObject answer;
    std::optional<QString> failure;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(jobPath());
        answer = co_await std::move(call);
    } catch (const std::exception&) {
        failure = failureText(std::current_exception());
    }
    // Tested before the failure is looked at, so an outdated load can neither replace newer data
    // nor report its error.
    if (!ticket)
        co_return;
    if (failure) {
        // Once the job is shown, a failed reload keeps it as it was.
        if (!m_job) {
            m_error = *failure;
            Q_EMIT jobChanged();
        }
        co_return;
    }
    const std::optional<send_jobs::JobDetail> read = send_jobs::readJobDetail(answer);
    if (!read)
        co_return;
    // An answer equal to what is held emits nothing, which keeps an unchanged refresh from
    // redrawing the job.
    if (m_job == read->job && m_breakdown == read->breakdown && !m_error)
        co_return;
    m_job = read->job;
    m_breakdown = read->breakdown;
    m_error.reset();
    Q_EMIT jobChanged();
}

QCoro::Task<> JobDetailSheetState::loadRecipients(LoadMode mode)
{
    const LoadTicket ticket = m_recipientLoads.begin();
    // The flag starts out true, so the very first load skips this signal: the list already counts
    // as loading.
    if (mode == LoadMode::shown && !m_recipientsLoading) {
        m_recipientsLoading = true;
        Q_EMIT recipientsChanged();
    }
    // Page 3, for example, goes out as page=3 and limit=50; the status is added only when one is
    // chosen.
    QueryMap query{{L("page"), QString::number(m_page)}, {L("limit"), QString::number(kRecipientPageSize)}};
    if (m_recipientStatus)
        query.insert(L("status"), *m_recipientStatus);
    std::optional<Paged<QJsonObject>> read;
    try {
        std::optional<QueryMap> sent = std::move(query);
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(jobPath() + L("/recipients"), std::move(sent));
        const QJsonObject answer = co_await std::move(call);
        read = send_jobs::readRecipientPage(answer);
    } catch (const std::exception&) {
        // The recipients shown stay.
    }
    if (!ticket)
        co_return;
    // The flag decides here, not this call's mode: a quiet load that overtook a shown one has to
    // end the loading state in its place. For the same reason a failed or unchanged answer still
    // signals if the list was loading.
    const bool wasLoading = m_recipientsLoading;
    m_recipientsLoading = false;
    if (read && (read->items != m_recipients || read->total != m_total || read->pages != m_pages)) {
        m_recipients = read->items;
        m_total = read->total;
        m_pages = read->pages;
    } else if (!wasLoading) {
        co_return;  // a quiet reload that brought nothing new redraws nothing
    }
    Q_EMIT recipientsChanged();
}

void JobDetailSheetState::schedule()
{
    // Stopped first, so a job that has ended, or one that was never read, leaves no timer running.
    m_refreshTimer->stop();
    if (m_def.autoRefresh && m_job && send_jobs::isRunning(send_jobs::status(*m_job)))
        m_refreshTimer->start(kRefreshMs);
}

void JobDetailSheetState::setRecipientStatus(std::optional<QString> status)
{
    m_recipientStatus = std::move(status);
    // The old page number belongs to the old filter; page 7 of all recipients may not exist among
    // the failed ones.
    m_page = 1;
    spawn(loadRecipients(LoadMode::shown));
}

void JobDetailSheetState::previousPage()
{
    if (m_page <= 1)
        return;
    --m_page;
    spawn(loadRecipients(LoadMode::shown));
}

void JobDetailSheetState::nextPage()
{
    // The limit is the page count of the last applied answer, so with 3 pages a call on page 3
    // does nothing.
    if (m_page >= m_pages)
        return;
    ++m_page;
    spawn(loadRecipients(LoadMode::shown));
}

QString JobDetailSheetState::runKey(JobAction action)
{
    return FlowGuard::key(u"run", static_cast<int>(action));
}

QCoro::Task<> JobDetailSheetState::run(JobAction action)
{
    // Until the sheet has read the job again: its buttons then show what the action left.
    const FlowTicket flow = m_flows.begin(runKey(action));
    // The key is made from the action, so a second press of the same button ends here while the
    // first is still under way.
    if (!flow)
        co_return;
    const LoadTicket alive = m_alive.current();
    const qint64 id = m_def.jobId;
    const JobSheetActions& act = m_def.actions;
    switch (action) {
    case JobAction::cancel: {
        QCoro::Task<> call = act.cancel(id);
        co_await std::move(call);
        break;
    }
    case JobAction::retry: {
        QCoro::Task<> call = act.retry(id);
        co_await std::move(call);
        break;
    }
    case JobAction::resend:
    case JobAction::resendFailed: {
        // Copies, because a timed refresh may replace both members while the resend is still being
        // awaited.
        QJsonObject job = m_job.value_or(QJsonObject());
        std::optional<QJsonObject> breakdown = m_breakdown;
        QCoro::Task<> call = act.resend(std::move(job), action == JobAction::resendFailed, std::move(breakdown));
        co_await std::move(call);
        break;
    }
    case JobAction::remove: {
        QCoro::Task<bool> call = act.remove(id);
        const bool deleted = co_await std::move(call);
        // A delete that did not go through leaves the sheet as it is. After one that did, there is
        // no job left to reload, so this branch returns before loadAll.
        if (deleted && alive.ownerAlive())
            Q_EMIT closeRequested();
        co_return;
    }
    }
    if (!alive.ownerAlive())
        co_return;
    QCoro::Task<> reloading = loadAll();
    co_await std::move(reloading);
}

}  // namespace orvo
