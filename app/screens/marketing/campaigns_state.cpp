/*
 * Holds the campaign list's query, its counts and its write operations for the page. The list asks
 * the state for the type filter through a callback at load time and calls loadStats() after its
 * rows. A changed filter or a finished deletion therefore needs only a refresh of the list.
 * Results reach the page through signals and the list itself.
 */
#include "screens/marketing/campaigns_state.h"

#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/marketing/campaign_record.h"
#include "screens/marketing/marketing_api.h"
#include "state/app_state.h"
#include "utils/spawn.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/list_totals.h"

#include <exception>

#define L QStringLiteral

namespace orvo {

namespace {

// Used both as the list's filter parameter and for the counters, so chips and counts ask about the
// same field.
const QString kStatus = L("status");

// The status chips in the current language.
QList<ListFilter> statusChips()
{
    QList<ListFilter> chips;
    // The label is looked up under "rec." plus the status, while the bare status is kept as the
    // value: "draft" is labelled by "rec.draft".
    for (const QString& status : campaigns::statuses())
        chips.append({i18n::tr(L("rec.") + status), status});
    return chips;
}

}  // namespace

// A snapshot: a copy that is kept does not follow later changes, so callers ask again each time.
CampaignRights CampaignRights::current()
{
    const AppState& app = AppState::instance();
    return {app.can(L("campaigns.create")), app.can(L("campaigns.edit")), app.can(L("campaigns.delete"))};
}

CampaignsState::CampaignsState(QObject* parent) : QObject(parent)
{
    EntityListStateOptions q;
    q.endpoint = marketing_api::kCampaigns;
    q.searchable = true;
    q.searchParam = L("search");
    q.quickFilters = statusChips();
    q.filterParam = kStatus;
    q.paginated = true;
    q.pageSize = 25;
    // Reads the member when called, so the options need not be rebuilt when the type changes.
    q.extraQuery = [this]() -> std::optional<QueryMap> {
        if (!m_typeFilter)
            return std::nullopt;
        return QueryMap{{L("campaign_type"), *m_typeFilter}};
    };
    q.afterLoad = [this] { return loadStats(); };
    m_list = new EntityListState(std::move(q), this);
}

void CampaignsState::relabel()
{
    // Starts from a copy of the present options, so everything but the chips stays as it was.
    EntityListStateOptions q = m_list->options();
    q.quickFilters = statusChips();
    m_list->setOptions(std::move(q));
}

void CampaignsState::setTypeFilter(std::optional<QString> type)
{
    if (type == m_typeFilter)
        return;
    m_typeFilter = std::move(type);
    Q_EMIT typeFilterChanged();
    // A list that has not started needs no refresh; its first load picks up the filter.
    if (m_list->started())
        spawn(m_list->refresh());
}

QCoro::Task<> CampaignsState::loadStats()
{
    const LoadTicket ticket = m_statsGuard.begin();
    ListTotalsOptions counts;
    counts.endpoint = marketing_api::kCampaigns;
    counts.counters = statusCounters(kStatus, {L("active"), L("scheduled"), L("draft")});
    QCoro::Task<ListTotals> load = loadListTotals(std::move(counts));
    const ListTotals totals = co_await std::move(load);
    // A ticket that no longer holds drops the totals, so they neither replace the counts nor touch
    // a destroyed state.
    if (!ticket)
        co_return;
    // Filled by position, so the order must stay that of the fields in CampaignCounts.
    m_counts = {totals.total(L("total")), totals.total(L("active")), totals.total(L("scheduled")),
                totals.total(L("draft"))};
    Q_EMIT countsChanged();
}

QCoro::Task<QJsonObject> CampaignsState::loadCampaign(QJsonObject row)
{
    // The path is built first, because the row is moved away in the next statement.
    const QString path = marketing_api::campaignPath(asInt(row.value(L("id"))));
    return marketing_api::recordOr(path, std::move(row));
}

QCoro::Task<std::optional<QString>> CampaignsState::remove(QJsonObject row)
{
    const LoadTicket ticket = m_actions.current();
    try {
        QCoro::Task<QJsonObject> call = marketing_api::deleteCampaign(asInt(row.value(L("id"))));
        co_await std::move(call);
    } catch (const ApiException& e) {
        // A refusal returns without a reload, as the list has not changed.
        co_return e.error();
    }
    // The deletion has succeeded even if the state is gone; only the reload is skipped.
    if (ticket.ownerAlive()) {
        QCoro::Task<> reload = reloadAfterWrite();
        co_await std::move(reload);
    }
    co_return std::nullopt;
}

QCoro::Task<> CampaignsState::reloadAfterWrite()
{
    // The list's load awaits the counts after its rows (afterLoad), so one refresh renews both.
    QCoro::Task<> refresh = m_list->refresh();
    co_await std::move(refresh);
}

}  // namespace orvo
