/*
 * Runs the job history without widgets: it pages the jobs, counts them by status, repeats the
 * loads while a listed job is running, and carries out the job actions. Refreshing is a loop: the
 * timer fires, counts and then rows are loaded, and the end of the list's load decides whether the
 * timer is armed again. An action takes a flow ticket for its job, asks the user, calls the server
 * and then starts a refresh. After a wait the coroutines check that this object still exists
 * before they touch its members.
 */
#include "screens/marketing/send_jobs_state.h"

#include "api/api_client.h"
#include "api/call_failure.h"
#include "i18n/i18n.h"
#include "i18n/marketing_table.h"
#include "models/json_readers.h"
#include "state/app_state.h"
#include "utils/clock.h"
#include "utils/spawn.h"
#include "widgets/list/list_totals.h"

#include <QPointer>

#include <exception>

#define L QStringLiteral

namespace orvo {

namespace {

// The statuses of the chips and of the counts after "all".
const QStringList& chipStatuses()
{
    // Each string serves as filter value, counter name and end of a translation key: "pending"
    // gives the caption "rec.pending". loadStats() reads the totals back by the same names, so a
    // change here has to be made there too.
    static const QStringList statuses = {L("pending"), L("processing"), L("completed"), L("failed")};
    return statuses;
}

// Finished tasks for sheetActions() to return once the state is gone, so the caller still has
// something to await.
[[nodiscard]] QCoro::Task<> nothing() { co_return; }
[[nodiscard]] QCoro::Task<bool> notDeleted() { co_return false; }

}  // namespace

CampaignJobsState::CampaignJobsState(JobKind kind, SendJobPrompts prompts, realtime::Clock* clock, QObject* parent)
    : QObject(parent), m_kind(kind), m_prompts(std::move(prompts))
{
    m_list = new EntityListState(listOptions(), this);
    realtime::Clock& timers = clock ? *clock : realtime::systemClock();
    m_refreshTimer = timers.createTimer(kRefreshTimer);
    // The callback holds a plain `this`, which is why the destructor stops the timer.
    m_refreshTimer->onTimeout = [this] { spawn(refreshFired()); };
    // Every load, whatever its end, decides whether the page refreshes again.
    connect(m_list, &EntityListState::loadsEnded, this, &CampaignJobsState::scheduleAutoRefresh);
}

CampaignJobsState::~CampaignJobsState()
{
    m_refreshTimer->stop();
}

// Builds the full options from scratch, with the captions in the current language; the constructor
// and relabel() both use it, so the two cannot drift apart.
EntityListStateOptions CampaignJobsState::listOptions() const
{
    EntityListStateOptions options;
    options.endpoint = send_jobs::endpoint(m_kind);
    options.paginated = true;
    options.pageSize = kPageSize;
    options.searchable = true;
    options.searchPauseMs = kSearchPauseMs;
    // Copied so that the search function holds the kind itself and not a pointer to this state.
    const JobKind kind = m_kind;
    options.localSearch = [kind](const QJsonObject& job, const QString& text) {
        return send_jobs::matchesSearch(kind, job, text);
    };
    for (const QString& status : chipStatuses())
        options.quickFilters.append({i18n::tr(L("rec.") + status), status});
    options.filterParam = L("status");
    options.chipToggles = true;
    options.reader = send_jobs::readJobPage;
    options.rowId = [](const QJsonObject& job) { return asInt(job.value(QLatin1String("id"))); };
    return options;
}

void CampaignJobsState::relabel()
{
    m_list->setOptions(listOptions());
}

bool CampaignJobsState::refreshArmed() const
{
    return m_refreshTimer->isActive();
}

bool CampaignJobsState::canManage() const
{
    return AppState::instance().can(send_jobs::managePermission(m_kind));
}

void CampaignJobsState::start()
{
    if (m_started)
        return;
    m_started = true;
    spawn(loadStats());
}

void CampaignJobsState::setAutoRefresh(bool on)
{
    // Leaving early on an equal value keeps the two switches and the state from answering each
    // other, and leaves a waiting refresh undisturbed.
    if (on == m_autoRefresh)
        return;
    // Set before scheduling, which reads the flag to decide whether to arm the timer.
    m_autoRefresh = on;
    scheduleAutoRefresh();
    Q_EMIT autoRefreshChanged();
}

void CampaignJobsState::scheduleAutoRefresh()
{
    // Stopping first means that there is at most one wait, and that it counts from the latest
    // call: a load that ends 3 s into a wait starts the full 5 s again.
    m_refreshTimer->stop();
    if (!m_autoRefresh)
        return;
    // Only the rows now loaded count. One processing job among completed ones arms the timer; a
    // running job on another page does not, and neither does an empty list.
    const QList<QJsonObject>& rows = m_list->rows();
    const bool running = std::any_of(rows.begin(), rows.end(),
                                     [](const QJsonObject& job) { return send_jobs::isRunning(send_jobs::status(job)); });
    if (running)
        m_refreshTimer->start(kRefreshMs);
}

QCoro::Task<> CampaignJobsState::refreshFired()
{
    const LoadTicket alive = m_alive.current();
    QCoro::Task<> counting = loadStats();
    co_await std::move(counting);
    // The counts were awaited, and the page may have closed meanwhile; m_list must not be touched
    // then.
    if (!alive.ownerAlive())
        co_return;
    // Its end schedules the next refresh.
    QCoro::Task<> loading = m_list->reloadPage(LoadMode::quiet);
    co_await std::move(loading);
}

QCoro::Task<> CampaignJobsState::loadStats()
{
    // A newer call to loadStats() takes over from this ticket, so a slow older answer cannot
    // overwrite fresher counts.
    const LoadTicket ticket = m_stats.begin();
    ListTotalsOptions options;
    options.endpoint = send_jobs::endpoint(m_kind);
    // The counter for all jobs has no filter; the others each ask for one status.
    options.counters.append({L("all"), {}});
    for (const QString& status : chipStatuses())
        options.counters.append({status, {{L("status"), status}}});
    options.reader = send_jobs::readJobCount;
    QCoro::Task<ListTotals> loading = loadListTotals(std::move(options));
    const ListTotals totals = co_await std::move(loading);
    if (!ticket)
        co_return;
    // A count that could not be read now keeps what it showed (a background refresh that failed
    // changes nothing); one never read shows "…".
    const auto read = [&totals](const QString& name, const std::optional<qint64>& before) {
        const std::optional<qint64> now = totals.total(name);
        return now ? now : before;
    };
    const JobCounts counts{read(L("all"), m_counts.all), read(L("pending"), m_counts.pending),
                           read(L("processing"), m_counts.processing), read(L("completed"), m_counts.completed),
                           read(L("failed"), m_counts.failed)};
    // Equal counts emit nothing, so a refresh every few seconds does not rebuild the cards for no
    // change.
    if (counts == m_counts)
        co_return;
    m_counts = counts;
    Q_EMIT countsChanged();
}

// Takes the same path as refreshFired(), but loads the page in the shown mode and not quietly,
// since the user asked for it.
QCoro::Task<> CampaignJobsState::refreshAll()
{
    const LoadTicket alive = m_alive.current();
    QCoro::Task<> counting = loadStats();
    co_await std::move(counting);
    if (!alive.ownerAlive())
        co_return;
    QCoro::Task<> loading = m_list->reloadPage(LoadMode::shown);
    co_await std::move(loading);
}

QCoro::Task<> CampaignJobsState::reloadQuietly()
{
    QCoro::Task<> loading = m_list->reloadPage(LoadMode::quiet);
    co_await std::move(loading);
}

void CampaignJobsState::tell(const QString& text) const
{
    // The toast may be left unset, and messages are then dropped. The confirm and resend prompts
    // are called without such a test and have to be set.
    if (m_prompts.toast)
        m_prompts.toast(text);
}

// Deleting and reading a job use this path as it is; cancel and retry append their own last part.
QString CampaignJobsState::jobPath(qint64 id) const
{
    return send_jobs::endpoint(m_kind) + L("/") + QString::number(id);
}

// The common course of cancel, retry and delete. Question and call are taken by value, so they
// live in the coroutine while it waits for the user and the server.
QCoro::Task<std::optional<QJsonObject>> CampaignJobsState::confirmThenSend(JobQuestion question, JobCall call)
{
    const LoadTicket alive = m_alive.current();
    QCoro::Task<bool> asking = m_prompts.confirm(question.title, question.message, question.confirmLabel, question.type);
    const bool confirmed = co_await std::move(asking);
    // The page can go away while the question is open; in that case nothing is sent, even after a
    // yes.
    if (!confirmed || !alive.ownerAlive())
        co_return std::nullopt;
    QJsonObject answer;
    std::optional<QString> failure;
    try {
        QCoro::Task<QJsonObject> sending = call();
        answer = co_await std::move(sending);
    } catch (const std::exception&) {
        // Only the text is kept here. It is told after the next test, because tell() uses members
        // that may be gone by now.
        failure = failureText(std::current_exception());
    }
    if (!alive.ownerAlive())
        co_return std::nullopt;
    if (failure) {
        tell(*failure);
        co_return std::nullopt;
    }
    co_return answer;
}

QCoro::Task<> CampaignJobsState::cancelJob(qint64 id)
{
    // The ticket lasts until this coroutine ends, so a second cancel of the same job returns at
    // once and shows no second question. The key includes the action, so a retry of that job is
    // not held up by it.
    const FlowTicket flow = m_flows.begin(FlowGuard::key(u"cancel", id));
    if (!flow)
        co_return;
    const QString title = i18n::trM(L("mkt2.cancelCampaign"));
    JobQuestion question{title, i18n::trM(L("mkt2.cancelCampaignMsg")), title, ConfirmType::danger};
    const QString path = jobPath(id) + L("/cancel");
    JobCall call = [path] { return ApiClient::instance().post(path); };
    QCoro::Task<std::optional<QJsonObject>> sending = confirmThenSend(std::move(question), std::move(call));
    const std::optional<QJsonObject> answer = co_await std::move(sending);
    // Spawned and not awaited: the action is over for its caller, and its ticket is released,
    // without waiting for the reload.
    if (answer)
        spawn(refreshAll());
}

QCoro::Task<> CampaignJobsState::retryJob(qint64 id)
{
    const FlowTicket flow = m_flows.begin(FlowGuard::key(u"retry", id));
    if (!flow)
        co_return;
    const QString title = i18n::trM(L("mkt2.retryFailed"));
    JobQuestion question{title, i18n::trM(L("mkt2.retryFailedMsg")), title, ConfirmType::warning};
    const QString path = jobPath(id) + L("/retry");
    JobCall call = [path] { return ApiClient::instance().post(path); };
    QCoro::Task<std::optional<QJsonObject>> sending = confirmThenSend(std::move(question), std::move(call));
    const std::optional<QJsonObject> answer = co_await std::move(sending);
    if (!answer)
        co_return;
    // The server's own message is preferred; the general success text is used when the answer has
    // none.
    const QJsonValue message = answer->value(QLatin1String("message"));
    tell(isAbsent(message) ? i18n::tr(L("common.success")) : asString(message));
    spawn(refreshAll());
}

QCoro::Task<bool> CampaignJobsState::deleteJob(qint64 id)
{
    const FlowTicket flow = m_flows.begin(FlowGuard::key(u"delete", id));
    if (!flow)
        co_return false;
    JobQuestion question{i18n::trM(L("mkt2.deleteCampaign")), i18n::trM(L("mkt2.deleteCampaignMsg")),
                         i18n::tr(L("common.delete")), ConfirmType::danger};
    const QString path = jobPath(id);
    JobCall call = [path] { return ApiClient::instance().del(path); };
    QCoro::Task<std::optional<QJsonObject>> sending = confirmThenSend(std::move(question), std::move(call));
    const std::optional<QJsonObject> answer = co_await std::move(sending);
    if (!answer)
        co_return false;
    // The result is given before the reload has ended, so the row may still be in the list when
    // the caller sees true.
    spawn(refreshAll());
    co_return true;
}

QCoro::Task<> CampaignJobsState::openResend(QJsonObject job, bool onlyFailed, std::optional<QJsonObject> breakdown)
{
    const LoadTicket alive = m_alive.current();
    const qint64 id = asInt(job.value(QLatin1String("id")));
    // From the fresh read to the dialog's end: a job is resent from one dialog at a time.
    const FlowTicket flow = m_flows.begin(FlowGuard::key(u"resend", id));
    if (!flow)
        co_return;
    // Only an e-mail job is read again. If the read throws or gives no job, `job` remains the row
    // passed in and the dialog opens from that.
    if (m_kind == JobKind::email) {
        // The templates the job was sent with are offered as they stand now; the row will do.
        try {
            QCoro::Task<QJsonObject> call = ApiClient::instance().get(jobPath(id));
            const QJsonObject answer = co_await std::move(call);
            // The job comes as "data" itself or beside its breakdown under "job".
            if (const std::optional<send_jobs::JobDetail> fresh = send_jobs::readJobDetail(answer))
                job = fresh->job;
        } catch (const std::exception&) {
        }
        if (!alive.ownerAlive())
            co_return;
    }
    // The draft is made after the fresh read, so it starts from the newest texts at hand.
    ResendRequest request{m_kind, id, onlyFailed, send_jobs::resendDraft(m_kind, job, onlyFailed, breakdown)};
    QCoro::Task<std::optional<QJsonObject>> asking = m_prompts.resend(std::move(request));
    const std::optional<QJsonObject> sent = co_await std::move(asking);
    // The dialog has already done the sending, so an empty result means that it was closed without
    // a resend: no message and no refresh.
    if (!sent || !alive.ownerAlive())
        co_return;
    // A quota message, when the answer gives one, takes the place of the general success text.
    const QString quota = send_jobs::quotaMessage(*sent);
    tell(quota.isEmpty() ? i18n::tr(L("common.success")) : quota);
    spawn(refreshAll());
}

JobSheetActions CampaignJobsState::sheetActions()
{
    // The detail sheet keeps these functions and may call them after the page has closed, so they
    // hold a guarded pointer and test it at each call.
    QPointer<CampaignJobsState> self(this);
    JobSheetActions actions;
    actions.cancel = [self](qint64 id) { return self ? self->cancelJob(id) : nothing(); };
    actions.retry = [self](qint64 id) { return self ? self->retryJob(id) : nothing(); };
    actions.remove = [self](qint64 id) { return self ? self->deleteJob(id) : notDeleted(); };
    actions.resend = [self](QJsonObject job, bool onlyFailed, std::optional<QJsonObject> breakdown) {
        return self ? self->openResend(std::move(job), onlyFailed, std::move(breakdown)) : nothing();
    };
    return actions;
}

}  // namespace orvo
