/*
 * Joins an EntityListState, which owns rows, search and filters, with statistics, PBX accounts and
 * a live stream that are loaded apart from it. start() sets all four going once, and later
 * refreshes repeat only the rows and the statistics. Filter values flow from the list through
 * filterParams() into the statistics query and the export, so these follow the same choices.
 * Accounts, rights and language flow the other way, through updateFilterFields() into the list's
 * options. Whatever arrives ends in changed(), after which a reader takes the values anew.
 */
#include "screens/telephony/calls_state.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/telephony/telephony_api.h"
#include "services/realtime.h"
#include "state/app_state.h"
#include "utils/spawn.h"
#include "widgets/list/entity_list_state.h"

#define L QStringLiteral

namespace orvo {

namespace {

// These keys serve both as names of filter values and as query parameters; the lookups in
// statsQuery() and showsOperatorLine() work only while the panel's field uses the same text.
const QString kDirection = L("direction");
const QString kUserId = L("user_id");

QList<ListFilter> directionChips()
{
    return {{i18n::tr(L("calls.inbound")), L("inbound")}, {i18n::tr(L("calls.outbound")), L("outbound")}};
}

// The panel's fields are left out here because they depend on members of the state; the
// constructor adds them through updateFilterFields().
EntityListStateOptions listOptions()
{
    EntityListStateOptions q;
    q.endpoint = telephony_api::callsPath();
    q.append = true;
    q.pageSize = CallsState::kPageSize;
    q.filterParam = kDirection;
    q.quickFilters = directionChips();
    return q;
}

}  // namespace

// The timer is made from m_clock, so m_clock has to stay declared before m_liveDelay in the class.
CallsState::CallsState(QObject* parent, realtime::Clock* clock)
    : QObject(parent), m_list(new EntityListState(listOptions(), this)),
      m_clock(clock ? *clock : realtime::systemClock()), m_liveDelay(m_clock.createTimer(L("calls-refresh"))),
      m_today([] { return QDate::currentDate(); })
{
    updateFilterFields();
    // A burst of call events gives one refresh, once the calls have been quiet for a while.
    m_liveDelay->onTimeout = [this] { refreshAll(); };
    connect(m_list, &EntityListState::changed, this, &CallsState::changed);
    connect(m_list, &EntityListState::rowsChanged, this, &CallsState::changed);
    // The panel's values narrow the statistics too (its dates and operator).
    connect(m_list, &EntityListState::filtersChanged, this, [this] {
        spawn(loadStats());
        Q_EMIT changed();
    });
    // Rights decide whether the operator field is offered, so the fields are built again.
    connect(&AppState::instance(), &AppState::rightsChanged, this, [this] {
        updateFilterFields();
        Q_EMIT changed();
    });
    // The options hold labels already translated, which a change of language would otherwise leave
    // in the old one.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &CallsState::updateFilterFields);
}

CallsState::~CallsState()
{
    // Stream and timer are stopped while the members their callbacks use still exist.
    if (m_sse)
        m_sse->dispose();
    m_liveDelay->stop();
}

// Parses every loaded row again on each call, so a caller that needs the list repeatedly should
// keep the result.
QList<CallItem> CallsState::calls() const
{
    QList<CallItem> out;
    out.reserve(m_list->rows().size());
    for (const QJsonObject& row : m_list->rows())
        out.append(CallItem::fromJson(row));
    return out;
}

void CallsState::start()
{
    if (m_started)
        return;
    // Set before the loads begin, so that a refreshAll() arriving meanwhile refreshes instead of
    // starting again.
    m_started = true;
    m_list->start();
    spawn(loadStats());
    spawn(loadPbxAccounts());
    connectLive();
}

void CallsState::refreshAll()
{
    // A refresh before the first start becomes that start, which also brings the accounts and the
    // stream.
    if (!m_started) {
        start();
        return;
    }
    spawn(m_list->refresh());
    spawn(loadStats());
}

void CallsState::chooseDirection(std::optional<QString> direction)
{
    m_list->chooseFilter(std::move(direction));
}

const std::optional<QString>& CallsState::direction() const
{
    return m_list->filterValue();
}

QueryMap CallsState::filterParams() const
{
    QueryMap params;
    const QString search = m_list->searchText().trimmed();
    // A search of blanks alone counts as no search and sends no parameter.
    if (!search.isEmpty())
        params.insert(L("search"), search);
    if (const std::optional<QString>& chosen = m_list->filterValue())
        params.insert(kDirection, *chosen);
    for (const auto& [key, value] : m_list->filters().entries())
        params.insert(key, value);
    return params;
}

// Status, direction, account and search are dropped: with status "missed" and a "date_from"
// chosen, only "date_from" is sent, and the figures still cover every status.
QueryMap CallsState::statsQuery() const
{
    const QueryMap params = filterParams();
    QueryMap query;
    for (const QString& key : {L("date_from"), L("date_to"), kUserId}) {
        if (params.contains(key))
            query.insert(key, params.value(key));
    }
    return query;
}

bool CallsState::showsOperatorLine() const
{
    return m_list->filters().contains(kUserId) && !m_statsRaw.isEmpty();
}

QString CallsState::operatorLine() const
{
    // The figures are read from the raw answer, not from m_stats, the same object
    // showsOperatorLine() tests for being empty.
    const auto count = [this](const char* key) { return QString::number(asInt(m_statsRaw.value(QLatin1String(key)))); };
    return i18n::tr(L("calls.operatorStats")) + L(": ") + i18n::tr(L("calls.inbound")) + QLatin1Char(' ')
        + count("inbound") + L(" · ") + i18n::tr(L("calls.outbound")) + QLatin1Char(' ') + count("outbound") + L(" · ")
        + i18n::tr(L("calls.total")) + QLatin1Char(' ') + count("total");
}

QList<FilterFieldDef> CallsState::filterFields() const
{
    const QString all = i18n::tr(L("common.all"));
    // The empty value stands for "all" in each select field; the status keys double as the last
    // part of their translation keys.
    FilterFieldDef status{FilterType::select, L("status"), std::nullopt, i18n::tr(L("common.status")), {{all, QString()}}};
    for (const char* key : {"completed", "missed", "busy", "failed"})
        status.options.append({i18n::tr(L("calls.status.") + QLatin1String(key)), QString::fromLatin1(key)});
    QList<FilterFieldDef> fields{status};

    if (!m_pbxAccounts.isEmpty()) {
        FilterFieldDef account{FilterType::select, L("pbx_account_id"), std::nullopt, i18n::tr(L("calls.pbxAccount")),
                               {{all, QString()}}};
        for (const QJsonObject& a : m_pbxAccounts)
            account.options.append({asString(a.value(L("account_label")), L("—")), QString::number(asInt(a.value(L("id"))))});
        fields.append(account);
    }

    // The bootstrap data may be absent, so it is tested before its users are read.
    const std::optional<Bootstrap>& bootstrap = AppState::instance().bootstrap();
    if (AppState::instance().can(L("calls.view_all")) && bootstrap && !bootstrap->users.isEmpty()) {
        FilterFieldDef operators{FilterType::select, kUserId, std::nullopt, i18n::tr(L("calls.operator")), {{all, QString()}}};
        for (const User& user : bootstrap->users)
            operators.options.append({user.fullName(), QString::number(user.id)});
        fields.append(operators);
    }

    fields.append({FilterType::dateRange, L("date_from"), L("date_to"), i18n::tr(L("common.date")), {}});
    return fields;
}

void CallsState::updateFilterFields()
{
    // Starts from a copy of the present options, so that endpoint, page size and the rest survive;
    // only the two translated parts are replaced.
    EntityListStateOptions options = m_list->options();
    options.filterFields = filterFields();
    options.quickFilters = directionChips();
    m_list->setOptions(std::move(options));
}

QCoro::Task<> CallsState::loadStats()
{
    // The ticket is taken before the wait. If the dates change while an answer is under way, a
    // second load begins and the first answer is dropped at the check below, even when it comes
    // last.
    const LoadTicket ticket = m_statsGuard.begin();
    QJsonObject data;
    try {
        QCoro::Task<QJsonObject> call = telephony_api::callStats(statsQuery());
        data = co_await std::move(call);
    } catch (const std::exception&) {
        co_return;  // the figures shown before stay
    }
    if (!ticket)
        co_return;
    m_statsRaw = data;
    m_stats = CallStats::fromJson(data);
    Q_EMIT changed();
}

QCoro::Task<> CallsState::loadPbxAccounts()
{
    // Without this right the list stays empty, and filterFields() then offers no account field.
    if (!AppState::instance().can(L("integrations.manage")))
        co_return;
    const LoadTicket ticket = m_accountsGuard.begin();
    QList<QJsonObject> accounts;
    try {
        QCoro::Task<QList<QJsonObject>> call = telephony_api::pbxAccounts();
        accounts = co_await std::move(call);
    } catch (const std::exception&) {
        co_return;  // the accounts held before stay
    }
    if (!ticket)
        co_return;
    m_pbxAccounts = std::move(accounts);
    // The account field exists only once accounts are held, so the fields are rebuilt before
    // changed() tells the page.
    updateFilterFields();
    Q_EMIT changed();
}

QCoro::Task<SavedServerFile> CallsState::exportCsv()
{
    SaveServerFileOptions options;
    // The filters are read when the export begins; changes made while it runs do not alter the
    // file.
    options.query = filterParams();
    options.title = i18n::tr(L("common.export"));
    options.fallbackName = telephony_api::exportFileName(m_today());
    options.filters = {L("CSV (*.csv)")};
    options.ticket = m_actions.current();
    QCoro::Task<SavedServerFile> saving = saveServerFile(telephony_api::exportPath(), std::move(options));
    co_return co_await std::move(saving);
}

// Uses no member and catches nothing: the caller handles the failure and checks whether it still
// wants the answer.
QCoro::Task<QJsonObject> CallsState::loadDetail(qint64 callId)
{
    QCoro::Task<QJsonObject> call = telephony_api::callDetail(callId);
    co_return co_await std::move(call);
}

void CallsState::connectLive()
{
    const AppState& app = AppState::instance();
    // One stream at most, and either of the two view rights is enough to open it.
    if (m_sse || (!app.can(L("calls.view_all")) && !app.can(L("calls.view_own"))))
        return;
    m_sse = new SseConnection(L("/sse/calls"), this, &m_clock);
    connect(m_sse, &SseConnection::events, this, &CallsState::onLiveEvent);
    m_sse->connect();
}

void CallsState::onLiveEvent(const SseEvent& event)
{
    // The event's content is not used; it only starts the delay, and the refresh then fetches the
    // rows from the server. Other event names are ignored.
    if (event.name == u"call_new" || event.name == u"call_updated")
        m_liveDelay->start(kLiveRefreshMs);
}

}  // namespace orvo
