#include "widgets/list/entity_list_state.h"

#include "i18n/i18n.h"
#include "models/paged.h"
#include "utils/spawn.h"

#include <QCoroSignal>
#include <QPointer>

namespace orvo {

namespace {

[[nodiscard]] QCoro::Task<QJsonObject> fetchFromServer(QString endpoint, QueryMap query)
{
    std::optional<QueryMap> sent;
    if (!query.isEmpty())
        sent = std::move(query);
    QCoro::Task<QJsonObject> call = ApiClient::instance().get(std::move(endpoint), std::move(sent));
    QJsonObject answer = co_await std::move(call);
    co_return answer;
}

}  // namespace

EntityListState::EntityListState(EntityListOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options))
{
    m_searchDebounce.setSingleShot(true);
    m_searchDebounce.setInterval(kSearchDebounceMs);
    connect(&m_searchDebounce, &QTimer::timeout, this, [this] { requestLoad(1); });
}

EntityListState::~EntityListState()
{
    m_searchDebounce.stop();
    // A refresh() waiting for a load that will now never run is let go on the next turn of the
    // event loop, not from inside this destructor.
    if (m_pending) {
        std::shared_ptr<detail::LoadTicket> ticket = m_pending->ticket;
        QTimer::singleShot(0, ticket.get(), [ticket] { ticket->finish(); });
    }
}

void EntityListState::setOptions(EntityListOptions options)
{
    m_options = std::move(options);
    Q_EMIT optionsChanged();
}

QueryMap EntityListState::queryFor(qint64 page) const
{
    QueryMap query = m_options.baseQuery;
    if (m_options.extraQuery) {
        if (const std::optional<QueryMap> extra = m_options.extraQuery()) {
            for (auto it = extra->constBegin(); it != extra->constEnd(); ++it)
                query.insert(it.key(), it.value());
        }
    }
    if (m_options.paginated) {
        query.insert(QStringLiteral("page"), QString::number(page));
        query.insert(QStringLiteral("limit"), QString::number(m_options.pageSize));
    }
    if (m_options.searchable) {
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

std::shared_ptr<detail::LoadTicket> EntityListState::requestLoad(qint64 page)
{
    if (m_loading) {
        // Remembered, not dropped: the latest request runs once the current load ends, with the
        // query of that moment, so the rows always match the search and filters on screen.
        if (!m_pending)
            m_pending = Pending{page, std::make_shared<detail::LoadTicket>()};
        else
            m_pending->page = page;
        return m_pending->ticket;
    }
    auto ticket = std::make_shared<detail::LoadTicket>();
    m_loading = true;
    spawn(runLoads(page, ticket));
    return ticket;
}

QCoro::Task<> EntityListState::runLoads(qint64 page, std::shared_ptr<detail::LoadTicket> ticket)
{
    QPointer<EntityListState> self(this);
    for (;;) {
        QCoro::Task<> load = fetchPage(page);
        co_await std::move(load);
        if (!self) {
            ticket->finish();
            co_return;
        }
        if (!m_pending)
            break;
        Pending next = std::move(*m_pending);
        m_pending.reset();
        // Whoever waited for the load that just ended goes on now, and may close the page.
        ticket->finish();
        if (!self) {
            next.ticket->finish();
            co_return;
        }
        page = next.page;
        ticket = std::move(next.ticket);
    }
    m_loading = false;
    Q_EMIT changed();
    ticket->finish();
}

QCoro::Task<> EntityListState::fetchPage(qint64 page)
{
    QPointer<EntityListState> self(this);
    m_error.reset();
    Q_EMIT changed();
    try {
        const QString endpoint = m_options.endpoint;
        const QString itemsKey = m_options.itemsKey;
        QueryMap query = queryFor(page);
        ListFetcher fetcher = m_fetcher ? m_fetcher : ListFetcher(fetchFromServer);
        QCoro::Task<QJsonObject> call = fetcher(endpoint, std::move(query));
        const QJsonObject answer = co_await std::move(call);
        if (!self)
            co_return;

        Paged<QJsonObject> read = readPagedRows(answer, itemsKey);
        m_rows = std::move(read.items);
        m_page = read.page;
        m_pages = read.pages;
        m_total = read.total;
        Q_EMIT rowsChanged();
        Q_EMIT changed();
        if (!self)
            co_return;

        if (const auto onLoaded = m_options.onLoaded) {
            const QList<QJsonObject> rows = m_rows;
            onLoaded(rows, m_total);
            if (!self)
                co_return;
        }
        if (const auto afterLoad = m_options.afterLoad) {
            QCoro::Task<> after = afterLoad();
            co_await std::move(after);
            if (!self)
                co_return;
        }
    } catch (const ApiException& e) {
        if (!self)
            co_return;
        m_error = e.error();
        Q_EMIT changed();
    } catch (const std::exception& e) {
        // A malformed answer or a failing callback is shown like a failed request: the page
        // must not present rows that no longer match what the user asked for as if all was well.
        qWarning("orvo: list load failed: %s", e.what());
        if (!self)
            co_return;
        m_error = i18n::tr(QStringLiteral("common.loadFailed"));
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
    if (!m_started)
        co_return;
    const std::shared_ptr<detail::LoadTicket> ticket = requestLoad(1);
    if (ticket->isDone())
        co_return;
    auto finished = qCoro(ticket.get(), &detail::LoadTicket::finished);
    co_await finished;
}

void EntityListState::reload()
{
    requestLoad(m_page);
}

void EntityListState::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    m_searchDebounce.start();
    Q_EMIT changed();
}

void EntityListState::chooseFilter(std::optional<QString> value)
{
    m_filterValue = std::move(value);
    Q_EMIT changed();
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
    requestLoad(m_page);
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

}  // namespace orvo
