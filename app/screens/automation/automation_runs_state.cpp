/*
 * Keeps the data behind the run log: a paged list with rule and source filters, an optional day,
 * and the totals for the same selection. The day is no filter field of the list, so it is added
 * separately to the list's request and to the totals' request. Each list load is followed by
 * loadStats(), so a change of day needs only a refresh of the list. Rule choices arrive later
 * through start() and are put in by rebuilding the list options.
 */
#include "screens/automation/automation_runs_state.h"

#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/automation/automation_api.h"
#include "utils/spawn.h"

namespace orvo {

namespace {

const QString kRuleKey = QStringLiteral("automation_id");
const QString kSourceKey = QStringLiteral("triggered_by");
const QString kDayKey = QStringLiteral("date");

}  // namespace

// The day as the requests carry it, independent of the language: 5 March 2024 becomes
// "2024-03-05".
QString autDayText(const QDate& day) { return day.toString(QStringLiteral("yyyy-MM-dd")); }

AutomationRunsState::AutomationRunsState(QObject* parent) : QObject(parent)
{
    m_list = new EntityListState(listOptions(), this);
}

// Built anew at construction, when the rules arrive and on a language change, since labels and
// m_ruleOptions are copied in as they are at that moment.
EntityListStateOptions AutomationRunsState::listOptions()
{
    EntityListStateOptions options;
    options.endpoint = QStringLiteral("/automations/runs");
    options.searchable = false;
    options.paginated = true;
    options.pageSize = automation_api::kRunsPageSize;
    QList<ListFilter> sources;
    for (const AutRunSourceChoice& choice : autRunSourceChoices())
        sources.append({choice.label, choice.value});
    options.filterFields = {
        {FilterType::select, kRuleKey, std::nullopt, i18n::tr(QStringLiteral("recf.automation")), m_ruleOptions},
        {FilterType::select, kSourceKey, std::nullopt, i18n::tr(QStringLiteral("recf.runSource")), sources},
    };
    // Reads m_day at each call, so a new day takes effect without setting the options again.
    options.extraQuery = [this]() -> std::optional<QueryMap> {
        if (!m_day)
            return std::nullopt;
        return QueryMap{{kDayKey, autDayText(*m_day)}};
    };
    options.afterLoad = [this]() { return loadStats(); };
    return options;
}

QueryMap AutomationRunsState::query() const
{
    QueryMap query = m_list->filters().toQueryMap();
    if (m_day)
        query.insert(kDayKey, autDayText(*m_day));
    return automation_api::runsFilterQuery(query);
}

void AutomationRunsState::start()
{
    if (m_started)
        return;
    // Never reset, so a failed load of the rules is not repeated at the next showing.
    m_started = true;
    spawn(loadAutomations());
}

QCoro::Task<> AutomationRunsState::loadAutomations()
{
    const LoadTicket ticket = m_rules.begin();
    QJsonObject answer;
    try {
        QCoro::Task<QJsonObject> call = automation_api::listRuleChoices();
        answer = co_await std::move(call);
    } catch (const ApiException&) {
        co_return;  // the filter then offers no rules
    }
    // An answer whose ticket no longer holds is dropped.
    if (!ticket)
        co_return;
    QList<ListFilter> options;
    // Each choice pairs the rule's name with its id as decimal text, such as "42".
    for (const QJsonObject& rule : autObjectList(answer.value(QStringLiteral("data"))))
        options.append({autRuleName(rule), QString::number(autRuleId(rule))});
    // Stored before listOptions() reads it, and kept so that relabel() needs no new request.
    m_ruleOptions = options;
    m_list->setOptions(listOptions());
}

QCoro::Task<> AutomationRunsState::loadStats()
{
    const LoadTicket ticket = m_stats.begin();
    QueryMap filters = query();
    QJsonObject answer;
    try {
        QCoro::Task<QJsonObject> call = automation_api::runStats(filters);
        answer = co_await std::move(call);
    } catch (const ApiException&) {
        co_return;  // the figures stay as they were
    }
    if (!ticket)
        co_return;
    // Assigned before the signal, because the screen reads the totals back while handling it.
    m_totals = AutRunTotals::fromData(answer.value(QStringLiteral("data")));
    Q_EMIT totalsChanged();
}

QCoro::Task<> AutomationRunsState::setDay(std::optional<QDate> day)
{
    // The same day again, or clearing when none is set, causes no reload.
    if (day == m_day)
        co_return;
    // Must precede both the signal and the refresh, which read the new day.
    m_day = day;
    Q_EMIT dayChanged();
    QCoro::Task<> loading = m_list->refresh();
    co_await std::move(loading);
}

void AutomationRunsState::relabel() { m_list->setOptions(listOptions()); }

}  // namespace orvo
