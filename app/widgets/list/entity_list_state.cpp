#include "widgets/list/entity_list_state.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "utils/spawn.h"

#include <QCoroSignal>

#include <algorithm>

namespace orvo {

namespace {

ListFetcher& defaultFetcher()
{
    static ListFetcher fetcher;
    return fetcher;
}

}  // namespace

QCoro::Task<QJsonObject> fetchListFromServer(QString endpoint, QueryMap query)
{
    std::optional<QueryMap> sent;
    if (!query.isEmpty())
        sent = std::move(query);
    QCoro::Task<QJsonObject> call = ApiClient::instance().get(std::move(endpoint), std::move(sent));
    QJsonObject answer = co_await std::move(call);
    co_return answer;
}

EntityListState::EntityListState(EntityListStateOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_filters(m_options.initialFilters)
{
    m_searchDebounce.setSingleShot(true);
    m_searchDebounce.setInterval(m_options.searchPauseMs);
    connect(&m_searchDebounce, &QTimer::timeout, this, &EntityListState::searchRested);
    connect(&ApiClient::instance(), &ApiClient::changeUncertain, this, &EntityListState::onChangeUncertain);
}

void EntityListState::onChangeUncertain(const QString& path)
{
    QString endpoint = m_options.endpoint.section(QLatin1Char('?'), 0, 0);
    if (!endpoint.startsWith(QLatin1Char('/')))
        endpoint.prepend(QLatin1Char('/'));
    if (!m_started || (path != endpoint && !path.startsWith(endpoint + QLatin1Char('/'))))
        return;
    // The record may be there now: the user sees it before sending it again.
    Q_EMIT changedElsewhere();
    spawn(reloadPage(LoadMode::quiet));
}

EntityListState::~EntityListState()
{
    m_searchDebounce.stop();
    // A refresh() waiting for a load that will now never run is let go on the next turn of the
    // event loop, not from inside this destructor.
    if (m_running) {
        std::shared_ptr<detail::LoadWaiters> waiters = m_running;
        QTimer::singleShot(0, waiters.get(), [waiters] { waiters->finish(); });
    }
}

void EntityListState::setOptions(EntityListStateOptions options)
{
    m_options = std::move(options);
    m_searchDebounce.setInterval(m_options.searchPauseMs);
    applyLocalSearch();
    Q_EMIT optionsChanged();
}

QueryMap EntityListState::queryFor(qint64 page) const
{
    QueryMap query = m_options.baseQuery;
    const auto add = [&query](const QueryMap& entries) {
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
            query.insert(it.key(), it.value());
    };
    if (m_options.extraQuery) {
        if (const std::optional<QueryMap> extra = m_options.extraQuery())
            add(*extra);
    }
    add(m_filters.toQueryMap());
    if (m_options.paginated) {
        query.insert(QStringLiteral("page"), QString::number(page));
        query.insert(QStringLiteral("limit"), QString::number(m_options.pageSize));
    }
    if (m_options.searchable && !m_options.localSearch) {
        const QString text = m_searchText.trimmed();
        if (!text.isEmpty())
            query.insert(m_options.searchParam, text);
    }
    if (m_filterValue)
        query.insert(m_options.filterParam, *m_filterValue);
    if (m_sortKey) {
        query.insert(QStringLiteral("sort"), *m_sortKey);
        query.insert(QStringLiteral("order"), m_sortOrder);
    }
    return query;
}

// ----- loads -----------------------------------------------------------------------------------

std::shared_ptr<detail::LoadWaiters> EntityListState::requestLoad(qint64 page, LoadMode mode)
{
    // Before the page is first shown a change is only remembered: start() loads with it.
    if (!m_started)
        return nullptr;
    const bool quiet = mode == LoadMode::quiet;
    if (m_loading) {
        // Remembered, not dropped: the latest request runs once the running load ends, with the
        // query of that moment, and the running load's answer is not applied. Whoever waits for
        // the running load waits for this one, so nobody sees rows of a query already replaced.
        // It stays quiet only when what it replaces was quiet too: a load the user asked for
        // shows how it ends.
        m_pendingQuiet = quiet && (m_pendingPage ? m_pendingQuiet : m_quiet);
        m_loads.invalidate();
        m_pendingPage = page;
        return m_running;
    }
    m_running = std::make_shared<detail::LoadWaiters>();
    m_loading = true;
    m_quiet = quiet;
    // A list's page is no part of the press that asked for it: a write that waits for its
    // reload awaits refresh().
    spawnBackground(runLoads(page, m_running));
    return m_running;
}

QCoro::Task<> EntityListState::runLoads(qint64 page, std::shared_ptr<detail::LoadWaiters> waiters)
{
    const LoadTicket self = m_loads.current();
    for (;;) {
        QCoro::Task<> load = fetchPage(page, m_quiet);
        co_await std::move(load);
        if (!self.ownerAlive()) {
            waiters->finish();
            co_return;
        }
        if (!m_pendingPage)
            break;
        page = *m_pendingPage;
        m_pendingPage.reset();
        m_quiet = m_pendingQuiet;
    }
    m_loading = false;
    m_quiet = false;
    m_running.reset();
    Q_EMIT changed();
    waiters->finish();
    if (self.ownerAlive())
        Q_EMIT loadsEnded();
}

Paged<QJsonObject> EntityListState::readAnswer(const QJsonObject& answer) const
{
    if (m_options.reader)
        return m_options.reader(answer);
    return readPagedRows(answer, m_options.itemsKey);
}

QCoro::Task<> EntityListState::fetchPage(qint64 page, bool quiet)
{
    const LoadTicket latest = m_loads.begin();
    const bool further = m_options.append && page > 1;
    if (further)
        m_moreError.reset();
    else if (!quiet)
        m_error.reset();
    Q_EMIT changed();
    try {
        const QString endpoint = m_options.endpoint;
        QueryMap query = queryFor(page);
        ListFetcher fetcher = m_fetcher ? m_fetcher : defaultFetcher() ? defaultFetcher() : ListFetcher(fetchListFromServer);
        QCoro::Task<QJsonObject> call = fetcher(endpoint, std::move(query));
        const QJsonObject answer = co_await std::move(call);
        // Gone, or a newer query waits behind this load: its answer is not shown.
        if (!latest)
            co_return;

        Paged<QJsonObject> read = readAnswer(answer);
        // An empty page above the last (its last row was just deleted, or the list shrank):
        // the last page is shown instead of "nothing found" under a count. The page count only
        // falls along this chain, so it ends.
        if (!m_options.append && read.items.isEmpty() && page > 1 && read.pages >= 1 && read.pages < page
            && !m_pendingPage) {
            m_pendingPage = read.pages;
            m_pendingQuiet = quiet;
            co_return;
        }
        // A quiet refresh that brought the rows shown already redraws nothing.
        const bool sameRows = quiet && !further && read.items == m_rows;
        if (further) {
            m_rows.append(read.items);
        } else {
            m_rows = std::move(read.items);
            m_moreError.reset();
        }
        if (quiet)
            m_error.reset();
        m_page = read.page;
        m_pages = read.pages;
        m_total = read.total;
        if (!sameRows) {
            applyLocalSearch();
            Q_EMIT rowsChanged();
        }
        Q_EMIT changed();
        if (!latest.ownerAlive())
            co_return;

        if (const auto onLoaded = m_options.onLoaded) {
            const QList<QJsonObject> rows = m_rows;
            onLoaded(rows, m_total);
            if (!latest.ownerAlive())
                co_return;
        }
        if (const auto afterLoad = m_options.afterLoad) {
            QCoro::Task<> after = afterLoad();
            co_await std::move(after);
            if (!latest.ownerAlive())
                co_return;
        }
    } catch (const ApiException& e) {
        if (!latest || (quiet && !further))
            co_return;
        (further ? m_moreError : m_error) = e.error();
        Q_EMIT changed();
    } catch (const std::exception& e) {
        // A malformed answer or a failing callback is shown like a failed request: the page
        // must not present rows that no longer match what the user asked for as if all was well.
        qWarning("orvo: list load failed: %s", e.what());
        if (!latest || (quiet && !further))
            co_return;
        (further ? m_moreError : m_error) = i18n::tr(QStringLiteral("common.loadFailed"));
        Q_EMIT changed();
    }
}

void EntityListState::start()
{
    if (m_started)
        return;
    m_started = true;
    m_sortKey = m_options.initialSort;
    m_sortOrder = m_options.initialOrder;
    Q_EMIT changed();
    requestLoad(1);
}

QCoro::Task<> EntityListState::refresh()
{
    const std::shared_ptr<detail::LoadWaiters> waiters = requestLoad(1);
    if (!waiters || waiters->isDone())
        co_return;
    auto finished = qCoro(waiters.get(), &detail::LoadWaiters::finished);
    co_await finished;
}

void EntityListState::reload()
{
    // Appended rows are the pages up to this one: they are read again from the first.
    requestLoad(m_options.append ? 1 : m_page);
}

QCoro::Task<> EntityListState::reloadPage(LoadMode mode)
{
    const std::shared_ptr<detail::LoadWaiters> waiters = requestLoad(m_options.append ? 1 : m_page, mode);
    if (!waiters || waiters->isDone())
        co_return;
    auto finished = qCoro(waiters.get(), &detail::LoadWaiters::finished);
    co_await finished;
}

void EntityListState::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    // A local search rests before the rows follow it even before the first load.
    if (m_started || m_options.localSearch)
        m_searchDebounce.start();
    Q_EMIT changed();
}

void EntityListState::setSearchTextNow(const QString& text)
{
    m_searchDebounce.stop();
    m_searchText = text;
    Q_EMIT changed();
    if (m_options.localSearch)
        applyLocalSearch();
    else
        requestLoad(1);
}

void EntityListState::searchRested()
{
    if (m_options.localSearch)
        applyLocalSearch();
    else
        requestLoad(1);
}

void EntityListState::applyLocalSearch()
{
    const QString text = m_options.localSearch ? m_searchText.trimmed() : QString();
    const bool same = text == m_localSearchText;
    m_localSearchText = text;
    if (!text.isEmpty()) {
        m_visible.clear();
        const LocalSearch matches = m_options.localSearch;
        for (const QJsonObject& row : std::as_const(m_rows))
            if (matches(row, text))
                m_visible.append(row);
    } else {
        m_visible.clear();
    }
    // Called for new rows too, which announce themselves; only a change of the text is news here.
    if (!same)
        Q_EMIT rowsChanged();
}

void EntityListState::chooseFilter(std::optional<QString> value)
{
    if (m_options.chipToggles && value && value == m_filterValue)
        value.reset();
    m_filterValue = std::move(value);
    Q_EMIT changed();
    requestLoad(1);
}

void EntityListState::applyFilters(FilterValues values)
{
    m_filters = std::move(values);
    Q_EMIT filtersChanged();
    requestLoad(1);
}

void EntityListState::toggleSort(const QString& key)
{
    if (m_sortKey == key) {
        m_sortOrder = sortAscending() ? QStringLiteral("desc") : QStringLiteral("asc");
    } else {
        m_sortKey = key;
        m_sortOrder = QStringLiteral("asc");
    }
    Q_EMIT changed();
    requestLoad(m_options.append ? 1 : m_page);
}

void EntityListState::loadMore()
{
    // A failed further page is not asked for again at every rebuild of the end of the list.
    if (!m_started || m_loading || m_moreError || !hasMore())
        return;
    // A local search shows part of the rows loaded; more pages wait until it is cleared.
    if (!m_localSearchText.isEmpty())
        return;
    requestLoad(m_page + 1);
}

void EntityListState::retryMore()
{
    if (!m_moreError)
        return;
    m_moreError.reset();
    Q_EMIT changed();
    loadMore();
}

void EntityListState::firstPage()
{
    requestLoad(1);
}

void EntityListState::previousPage()
{
    requestLoad(std::max<qint64>(1, m_page - 1));
}

void EntityListState::nextPage()
{
    requestLoad(m_page + 1);
}

void EntityListState::lastPage()
{
    requestLoad(m_pages);
}

void EntityListState::goToPage(qint64 page)
{
    requestLoad(std::clamp<qint64>(page, 1, std::max<qint64>(1, m_pages)));
}

void EntityListState::setPageSize(int size, bool load)
{
    if (size < 1)
        return;
    m_options.pageSize = size;
    Q_EMIT changed();
    if (load)
        requestLoad(1);
}

void EntityListState::restartSearchPause()
{
    if (m_started)
        m_searchDebounce.start();
}

// ----- selection -------------------------------------------------------------------------------

std::optional<qint64> EntityListState::rowIdOf(const QJsonObject& row) const
{
    if (!m_options.rowId)
        return std::nullopt;
    return m_options.rowId(row);
}

void EntityListState::setRowSelected(qint64 id, bool selected)
{
    if (selected == m_selected.contains(id))
        return;
    if (selected)
        m_selected.insert(id);
    else
        m_selected.remove(id);
    Q_EMIT selectionChanged();
}

bool EntityListState::pageAllSelected() const
{
    if (m_rows.isEmpty() || !m_options.rowId)
        return false;
    for (const QJsonObject& row : m_rows)
        if (!m_selected.contains(m_options.rowId(row)))
            return false;
    return true;
}

void EntityListState::togglePageSelection()
{
    setPageSelected(!pageAllSelected());
}

void EntityListState::setPageSelected(bool selected)
{
    if (!m_options.rowId)
        return;
    const SelectedIds before = m_selected;
    for (const QJsonObject& row : m_rows) {
        const qint64 id = m_options.rowId(row);
        if (selected)
            m_selected.insert(id);
        else
            m_selected.remove(id);
    }
    if (!(before == m_selected))
        Q_EMIT selectionChanged();
}

void EntityListState::clearSelection()
{
    if (m_selected.isEmpty())
        return;
    m_selected.clear();
    Q_EMIT selectionChanged();
}

void EntityListState::setDefaultFetcherForTesting(ListFetcher fetcher)
{
    defaultFetcher() = std::move(fetcher);
}

}  // namespace orvo
