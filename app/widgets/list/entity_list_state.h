#pragma once

// The state and server logic of the generic list page: the rows of the page shown, paging,
// search, the chosen quick filter, the sort and the selection, and the loads that fill them.
// It is a plain QObject, tested without widgets; EntityListView draws it.

#include "api/api_client.h"
#include "widgets/list/json_rows_model.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace orvo {

// One quick-filter chip (also a choice of a filter-bar drop-down): the text shown, already
// translated, and the value sent when it is chosen.
struct ListFilter {
    QString label;
    QString value;
};

// Makes the view of one row (plain rows, and the cards of the narrow table), as a child of
// `parent`.
using RowBuilder = std::function<QWidget*(const QJsonObject& row, QWidget* parent)>;
// Makes the controls of the selection bar. It is made again after every change of the selection,
// so `selected` is always the current set; `clear` empties the selection.
using BulkActionsBuilder =
    std::function<QWidget*(QWidget* parent, const SelectedIds& selected, std::function<void()> clear)>;
// Asks the server for one page: the endpoint and the query, giving the answer envelope.
using ListFetcher = std::function<QCoro::Task<QJsonObject>(QString endpoint, QueryMap query)>;

// What a list page is declared with. Every list states `searchable` and `paginated`.
struct EntityListOptions {
    QString title;                       // "" for a list embedded in another page
    QString endpoint;                    // handed to ApiClient::get unchanged
    RowBuilder rowBuilder;               // required
    QueryMap baseQuery;                  // fixed entries of every load
    std::function<std::optional<QueryMap>()> extraQuery;  // called at every load, added after baseQuery
    bool searchable = true;
    QString searchParam = QStringLiteral("search");
    QList<ListFilter> quickFilters;
    QString filterParam = QStringLiteral("status");
    bool paginated = true;
    int pageSize = 25;
    QList<QWidget*> headerActions;       // after the title, before the refresh button (taken over)
    QWidget* header = nullptr;           // under the title row (taken over)
    std::function<QCoro::Task<>()> afterLoad;  // awaited after every successful load
    std::function<void(const QList<QJsonObject>& rows, qint64 total)> onLoaded;
    QString itemsKey = QStringLiteral("data");
    bool selectable = false;
    RowIdFn rowId;                       // identity of a row; a selectable list gives it
    BulkActionsBuilder bulkActionsBuilder;
    std::optional<QList<TableColumnDef>> columns;  // a table when given, else plain rows
    std::function<void(const QJsonObject&)> onRowTap;  // table rows
    std::optional<QString> initialSort;
    QString initialOrder = QStringLiteral("desc");
    std::function<QString(const QJsonObject&)> groupBy;  // plain rows: the group label of a row
};

namespace detail {
// Completes the callers waiting for one load.
class LoadTicket : public QObject {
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

    explicit EntityListState(EntityListOptions options, QObject* parent = nullptr);
    ~EntityListState() override;

    const EntityListOptions& options() const { return m_options; }
    // The new declaration is read at the next load; nothing reloads by itself.
    void setOptions(EntityListOptions options);

    const QString& searchText() const { return m_searchText; }
    const QList<QJsonObject>& rows() const { return m_rows; }
    const SelectedIds& selectedIds() const { return m_selected; }
    qint64 page() const { return m_page; }
    qint64 pages() const { return m_pages; }
    qint64 total() const { return m_total; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<QString>& filterValue() const { return m_filterValue; }
    const std::optional<QString>& sortKey() const { return m_sortKey; }
    const QString& sortOrder() const { return m_sortOrder; }
    bool sortAscending() const { return m_sortOrder == QLatin1String("asc"); }
    bool started() const { return m_started; }
    bool searchPending() const { return m_searchDebounce.isActive(); }

    // The query of a load of `page`: baseQuery, then extraQuery's entries, "page" and "limit",
    // the trimmed search text, the chosen chip's value, "sort" and "order"; a later entry
    // replaces an earlier one of the same key.
    QueryMap queryFor(qint64 page) const;

    // --- what starts a load (one runs at a time; one asked for meanwhile runs after it, with
    // the query of that moment) ---
    // The page is first shown: the initial sort, then page 1. Once only.
    void start();
    // Page 1; completes when that load has ended. Nothing before start().
    [[nodiscard]] QCoro::Task<> refresh();
    // The current page (refresh button, F5, retry).
    void reload();
    // Restarts the search pause; page 1 is loaded once the text has rested for 400 ms.
    void setSearchText(const QString& text);
    // A chip: its value, or nothing for "all"; loads page 1.
    void chooseFilter(std::optional<QString> value);
    // A sortable header: a new key sorts ascending, the same key flips the order; loads the
    // current page.
    void toggleSort(const QString& key);
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();

    // --- selection (kept through loads, pages, searches, filters and sorts) ---
    std::optional<qint64> rowIdOf(const QJsonObject& row) const;
    bool isSelected(qint64 id) const { return m_selected.contains(id); }
    void setRowSelected(qint64 id, bool selected);
    // Every row of the page is selected (false without rows).
    bool pageAllSelected() const;
    // The table's head check box: removes the page's ids when all are selected, else adds them.
    void togglePageSelection();
    // The plain list's "select all" check box.
    void setPageSelected(bool selected);
    void clearSelection();

    // Tests: where pages come from (ApiClient by default).
    void setFetcher(ListFetcher fetcher) { m_fetcher = std::move(fetcher); }

Q_SIGNALS:
    // Anything but the rows and the selection changed (loading, error, paging, search, chip,
    // sort).
    void changed();
    void rowsChanged();
    void selectionChanged();
    void optionsChanged();

private:
    struct Pending {
        qint64 page = 1;
        std::shared_ptr<detail::LoadTicket> ticket;
    };

    std::shared_ptr<detail::LoadTicket> requestLoad(qint64 page);
    [[nodiscard]] QCoro::Task<> runLoads(qint64 page, std::shared_ptr<detail::LoadTicket> ticket);
    [[nodiscard]] QCoro::Task<> fetchPage(qint64 page);

    EntityListOptions m_options;
    ListFetcher m_fetcher;
    QString m_searchText;
    QList<QJsonObject> m_rows;
    SelectedIds m_selected;
    qint64 m_page = 1;
    qint64 m_pages = 1;
    qint64 m_total = 0;
    bool m_loading = false;
    std::optional<QString> m_error;
    std::optional<QString> m_filterValue;
    QTimer m_searchDebounce;
    std::optional<QString> m_sortKey;
    QString m_sortOrder = QStringLiteral("desc");
    bool m_started = false;
    std::optional<Pending> m_pending;
};

}  // namespace orvo
