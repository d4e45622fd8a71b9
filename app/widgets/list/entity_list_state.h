#pragma once

// The query side of a server list, without widgets: what is asked for (endpoint, fixed and
// computed entries, search, quick-filter chip, filter values, paging, sort), the rows of the page
// shown, the selection, and the loads that fill them. A screen's state object owns one and tests
// its logic without widgets; EntityListView draws it (see widgets/list/README.md).

#include "api/api_client.h"
#include "models/paged.h"
#include "utils/load_guard.h"
#include "widgets/list/json_rows_model.h"
#include "widgets/list/list_filters.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace orvo {

// Asks the server for one page: the endpoint and the query, giving the answer envelope.
using ListFetcher = std::function<QCoro::Task<QJsonObject>(QString endpoint, QueryMap query)>;
// The fetcher of every list that is given none: ApiClient::get (without a query when it is empty).
[[nodiscard]] QCoro::Task<QJsonObject> fetchListFromServer(QString endpoint, QueryMap query);
// Reads the rows and the paging of an answer of another shape than the paged rule's.
using ListReader = std::function<Paged<QJsonObject>(const QJsonObject& answer)>;
// Whether a loaded row holds the search text (trimmed, never empty) of a list that searches its
// loaded page itself.
using LocalSearch = std::function<bool(const QJsonObject& row, const QString& text)>;

// How a load shows itself. A quiet one is a refresh nobody asked for (a timer, a dialog that
// closed): no loading mark while it runs, and when it fails the rows and the error stay as they
// were.
enum class LoadMode { shown, quiet };

// What a list asks for and how it reads the answers. Every list states `searchable` and
// `paginated`.
struct EntityListStateOptions {
    QString endpoint;                    // handed to ApiClient::get unchanged
    QueryMap baseQuery;                  // fixed entries of every load
    // Called at every load, added after baseQuery: only for what the filter fields cannot hold
    // (a control of the screen's own, a value computed at load time).
    std::function<std::optional<QueryMap>()> extraQuery;
    bool searchable = true;
    QString searchParam = QStringLiteral("search");
    // When given, the search box filters the rows of the page loaded (visibleRows()) instead of
    // asking the server: nothing is sent for it and a change of the text loads nothing.
    LocalSearch localSearch;
    int searchPauseMs = 400;             // the rest the search text takes before it is in force
    QList<ListFilter> quickFilters;      // the chips beside the search field
    QString filterParam = QStringLiteral("status");
    bool chipToggles = false;            // choosing the chosen chip again goes back to all
    QList<FilterFieldDef> filterFields;  // the fields of the filter bar's panel
    FilterValues initialFilters;         // the filter values in force at the start
    bool paginated = true;
    int pageSize = 25;
    // Pages are added at the end instead of replacing the rows ("load more"): page 1 replaces
    // them, a further page (loadMore()) appends its rows, and a failed further page waits for
    // retryMore() instead of being asked for again.
    bool append = false;
    std::optional<QString> initialSort;
    QString initialOrder = QStringLiteral("desc");
    QString itemsKey = QStringLiteral("data");
    ListReader reader;                   // when given, reads every answer instead of the paged rule
    bool selectable = false;
    RowIdFn rowId;                       // identity of a row; a selectable list gives it
    std::function<QCoro::Task<>()> afterLoad;  // awaited after every successful load
    std::function<void(const QList<QJsonObject>& rows, qint64 total)> onLoaded;
};

namespace detail {
// Completes the callers waiting for one load.
class LoadWaiters : public QObject {
    Q_OBJECT
public:
    bool isDone() const { return m_done; }
    void finish()
    {
        if (m_done)
            return;
        m_done = true;
        Q_EMIT finished();
    }

Q_SIGNALS:
    void finished();

private:
    bool m_done = false;
};
}  // namespace detail

class EntityListState : public QObject {
    Q_OBJECT
public:
    static constexpr int kSearchDebounceMs = 400;

    explicit EntityListState(EntityListStateOptions options, QObject* parent = nullptr);
    ~EntityListState() override;

    const EntityListStateOptions& options() const { return m_options; }
    // The new declaration (other labels after a language change, another base query) is read at
    // the next load; nothing reloads by itself. The filter values in force stay.
    void setOptions(EntityListStateOptions options);

    const QString& searchText() const { return m_searchText; }
    const QList<QJsonObject>& rows() const { return m_rows; }
    // The rows the page shows: those of a local search in force, else every row loaded.
    const QList<QJsonObject>& visibleRows() const { return m_localSearchText.isEmpty() ? m_rows : m_visible; }
    const SelectedIds& selectedIds() const { return m_selected; }
    qint64 page() const { return m_page; }
    qint64 pages() const { return m_pages; }
    qint64 total() const { return m_total; }
    bool loading() const { return m_loading; }
    // A load runs that shows itself (not a quiet one).
    bool loadingShown() const { return m_loading && !m_quiet; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<QString>& filterValue() const { return m_filterValue; }
    const std::optional<QString>& sortKey() const { return m_sortKey; }
    const QString& sortOrder() const { return m_sortOrder; }
    bool sortAscending() const { return m_sortOrder == QLatin1String("asc"); }
    bool started() const { return m_started; }
    // Append mode: the server reports pages after the last one loaded.
    bool hasMore() const { return m_page < m_pages; }
    // Append mode: the message of the further page that failed; loadMore() waits for retryMore().
    const std::optional<QString>& moreError() const { return m_moreError; }
    bool searchPending() const { return m_searchDebounce.isActive(); }

    // --- the filter panel's values ---
    const QList<FilterFieldDef>& filterFields() const { return m_options.filterFields; }
    const FilterValues& filters() const { return m_filters; }
    // The number of filter fields with a value (the filter bar's badge).
    int activeFilterCount() const { return orvo::activeFilterCount(m_options.filterFields, m_filters); }
    // Puts `values` in force and loads page 1.
    void applyFilters(FilterValues values);
    void clearFilters() { applyFilters({}); }

    // The query of a load of `page`: baseQuery, then extraQuery's entries, the filter values,
    // "page" and "limit", the trimmed search text, the chosen chip's value, "sort" and "order"; a
    // later entry replaces an earlier one of the same key.
    QueryMap queryFor(qint64 page) const;

    // --- what starts a load (one runs at a time; one asked for meanwhile runs after it, with
    // the query of that moment, and the running one's answer is dropped: the latest query wins) ---
    // The page is first shown: the initial sort, then page 1. Once only.
    void start();
    // Page 1; completes when that load has ended. Nothing before start().
    [[nodiscard]] QCoro::Task<> refresh();
    // The current page (refresh button, F5, retry).
    void reload();
    // The current page, completing when that load has ended; a quiet load is not seen unless
    // its rows differ (see LoadMode).
    [[nodiscard]] QCoro::Task<> reloadPage(LoadMode mode = LoadMode::shown);
    // Restarts the search pause; page 1 is loaded once the text has rested for 400 ms.
    void setSearchText(const QString& text);
    // The search box's clear button: the text without a pause, page 1 at once.
    void setSearchTextNow(const QString& text);
    // A chip: its value, or nothing for "all"; loads page 1.
    void chooseFilter(std::optional<QString> value);
    // A sortable header: a new key sorts ascending, the same key flips the order; loads the
    // current page.
    void toggleSort(const QString& key);
    // Append mode: the end of the rows came into view; the next page when there is one, no load
    // is running, no further page has failed and no local search narrows the rows.
    void loadMore();
    // Append mode: asks again for the further page that failed.
    void retryMore();
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    // Page `page`, held to 1 … pages.
    void goToPage(qint64 page);
    // Rows per page from now on; loads page 1 when `load`.
    void setPageSize(int size, bool load = true);
    // Restarts the search pause without a change of the search text: a control of the screen's
    // own whose value goes into extraQuery (a text filter) loads with the search's rhythm.
    void restartSearchPause();

    // --- selection (kept through loads, pages, searches, filters and sorts) ---
    std::optional<qint64> rowIdOf(const QJsonObject& row) const;
    bool hasRowIds() const { return m_options.selectable && bool(m_options.rowId); }
    bool isSelected(qint64 id) const { return m_selected.contains(id); }
    void setRowSelected(qint64 id, bool selected);
    // Every row of the page is selected (false without rows).
    bool pageAllSelected() const;
    // The table's head check box: removes the page's ids when all are selected, else adds them.
    void togglePageSelection();
    // The plain list's "select all" check box.
    void setPageSelected(bool selected);
    void clearSelection();

    // Tests and benchmarks: where pages come from (ApiClient by default).
    void setFetcher(ListFetcher fetcher) { m_fetcher = std::move(fetcher); }
    // Benchmarks: where the pages of every list without a fetcher of its own come from, for
    // lists that pages make themselves (an empty fetcher: the server again).
    static void setDefaultFetcherForTesting(ListFetcher fetcher);

Q_SIGNALS:
    // Anything but the rows, the selection and the filters changed (loading, error, paging,
    // search, chip, sort).
    void changed();
    void rowsChanged();
    void selectionChanged();
    void optionsChanged();
    void filtersChanged();
    // A load (and those asked for while it ran) ended, whether it brought rows or failed.
    void loadsEnded();
    // A create sent to this list's endpoint went unanswered and may have been made: the list
    // reloads its page quietly by itself; a page with figures of its own reloads them.
    void changedElsewhere();

private:
    void onChangeUncertain(const QString& path);
    std::shared_ptr<detail::LoadWaiters> requestLoad(qint64 page, LoadMode mode = LoadMode::shown);
    [[nodiscard]] QCoro::Task<> runLoads(qint64 page, std::shared_ptr<detail::LoadWaiters> waiters);
    [[nodiscard]] QCoro::Task<> fetchPage(qint64 page, bool quiet);
    Paged<QJsonObject> readAnswer(const QJsonObject& answer) const;
    // The search text pause ended: a local search puts it in force, another loads page 1.
    void searchRested();
    void applyLocalSearch();

    EntityListStateOptions m_options;
    ListFetcher m_fetcher;
    QString m_searchText;
    FilterValues m_filters;
    QList<QJsonObject> m_rows;
    QList<QJsonObject> m_visible;   // the rows a local search keeps
    QString m_localSearchText;      // the trimmed local search in force
    SelectedIds m_selected;
    qint64 m_page = 1;
    qint64 m_pages = 1;
    qint64 m_total = 0;
    bool m_loading = false;
    std::optional<QString> m_error;
    std::optional<QString> m_moreError;
    std::optional<QString> m_filterValue;
    QTimer m_searchDebounce;
    std::optional<QString> m_sortKey;
    QString m_sortOrder = QStringLiteral("desc");
    bool m_started = false;
    // The running chain of loads and those waiting for it; the page of the load asked for
    // meanwhile.
    std::shared_ptr<detail::LoadWaiters> m_running;
    std::optional<qint64> m_pendingPage;
    bool m_quiet = false;         // the load running is quiet
    bool m_pendingQuiet = false;  // the load asked for meanwhile is
    LoadGuard m_loads{this};  // a load asked for meanwhile makes the running one's answer stale
};

}  // namespace orvo
