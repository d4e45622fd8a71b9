#pragma once

// The generic server-backed list page, drawn from a list state that the screen owns: a title
// with the total, the filter button (when the state has filter fields), search and quick-filter
// chips, a selection bar with bulk actions, and the rows (plain rows, or a responsive table) with
// loading, empty and error views and a page bar. The view only draws and forwards input: every
// query, page and selection lives in the EntityListState it is handed (see
// widgets/list/README.md).

#include "widgets/list/entity_list_state.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace orvo {

class AccentBand;
class CardList;
class ChipStrip;
class ElidedLabel;
class FilterBar;
class LoadMoreRow;
class LoadStateView;
class LoadingBar;
class ResponsiveTable;
class TitleRowLayout;

// Makes the view of one row (plain rows, and the cards of the narrow table), as a child of
// `parent`.
using RowBuilder = std::function<QWidget*(const QJsonObject& row, QWidget* parent)>;
// Makes the controls of the selection bar. It is made again after every change of the selection,
// so `selected` is always the current set; `clear` empties the selection.
using BulkActionsBuilder =
    std::function<QWidget*(QWidget* parent, const SelectedIds& selected, std::function<void()> clear)>;

// How a list looks. What it asks the server for is the state's (EntityListStateOptions).
struct EntityListViewOptions {
    QString title;                       // "" for a list embedded in another page
    RowBuilder rowBuilder;               // plain rows, and the cards of a narrow table
    QList<TableColumnDef> columns;       // a table when given, else plain rows
    QList<QWidget*> headerActions;       // after the title, before the refresh button (taken over)
    QWidget* header = nullptr;           // under the title row, e.g. stat cards (taken over)
    BulkActionsBuilder bulkActionsBuilder;
    std::function<void(const QJsonObject&)> onRowTap;  // table rows
    std::function<QString(const QJsonObject&)> groupBy;  // plain rows: the group label of a row
    int tableBreakpoint = 760;           // the narrowest width of the rows area that gets a table
    bool striped = false;                // the table's odd rows on the field colour at stripeOpacity
    qreal stripeOpacity = 0.45;
    // The refresh button and F5; the state's reload() when none (a page that reloads more than
    // its list, say its counters too).
    std::function<void()> onRefresh;
    // The text of an empty list, already translated; "common.noData" when empty.
    QString emptyText;
};

class EntityListView : public QWidget {
    Q_OBJECT
public:
    // Draws `state`, which must outlive the view unless it has no parent: the view then takes it
    // over. The state's first load starts when the view is first shown.
    EntityListView(EntityListState* state, EntityListViewOptions options, QWidget* parent = nullptr);
    ~EntityListView() override;

    EntityListState* state() const { return m_state; }
    const EntityListViewOptions& options() const { return m_options; }
    // A new look (other labels after a language change, other columns); the rows stay.
    void setOptions(EntityListViewOptions options);
    // The title, columns, row builder and empty text of `next` (made again in another language),
    // the rest of the options as they are (the header and its actions, taken over once, stay).
    void relabelFrom(const EntityListViewOptions& next);
    // The rows drawn again from the options as they are: the table's cells, the narrow cards and
    // the plain rows (what they offer may depend on something else than the rows: the rights,
    // a run under way). The scroll position and the keyboard's row stay. The view does this
    // by itself after every change of the signed-in user's rights.
    void redrawRows();

    // The filter button made for the state's filter fields; nullptr without filter fields.
    FilterBar* filterBar() const { return m_filterBar; }
    // The table of table mode; nullptr in list mode.
    ResponsiveTable* table() const { return m_table; }
    // The rows of list mode; nullptr in table mode.
    CardList* rowList() const { return m_rowList; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildTitleRow(QVBoxLayout* column);
    void buildSearchRow(QVBoxLayout* column);
    void buildSelectionBar(QVBoxLayout* column);
    void buildCard(QVBoxLayout* column);
    void buildRowsArea();
    void rebuildChips();
    void placeFilterBar();
    void placeHeaderWidgets();
    // Every text of the page's own in the current language.
    void relabel();
    void refreshClicked();

    QWidget* makeRowView(const QJsonObject& row, QWidget* parent);

    // Re-rendering from the state.
    void render();
    void renderRows();
    void renderSelection();
    void renderMore();

    QPointer<EntityListState> m_state;
    EntityListViewOptions m_options;
    QVBoxLayout* m_column = nullptr;

    TitleRowLayout* m_titleRow = nullptr;
    ElidedLabel* m_title = nullptr;
    QLabel* m_count = nullptr;
    QToolButton* m_refresh = nullptr;
    FilterBar* m_filterBar = nullptr;
    QList<QPointer<QWidget>> m_headerActions;
    QPointer<QWidget> m_header;
    QVBoxLayout* m_headerSlot = nullptr;

    QWidget* m_searchRow = nullptr;
    QLineEdit* m_search = nullptr;
    ChipStrip* m_chipStrip = nullptr;
    QList<QPushButton*> m_chipButtons;  // "All", then one per quick filter
    QStringList m_chipValues;           // the values the chips were made for

    AccentBand* m_selectionBar = nullptr;
    QLabel* m_selectionCount = nullptr;
    QToolButton* m_clearSelection = nullptr;
    TitleRowLayout* m_bulkSlot = nullptr;
    QPointer<QWidget> m_bulkActions;

    QStackedWidget* m_body = nullptr;
    LoadStateView* m_errorView = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentColumn = nullptr;
    LoadStateView* m_emptyView = nullptr;
    QWidget* m_errorBand = nullptr;
    QLabel* m_errorBandText = nullptr;
    QPushButton* m_errorBandRetry = nullptr;
    QWidget* m_selectAllRow = nullptr;
    QCheckBox* m_selectAll = nullptr;
    QWidget* m_rowsHost = nullptr;
    CardList* m_rowList = nullptr;
    ResponsiveTable* m_table = nullptr;
    LoadingBar* m_loadingBar = nullptr;
    LoadMoreRow* m_more = nullptr;  // append mode only
    QWidget* m_pageBar = nullptr;
    QLabel* m_pageLabel = nullptr;
    QToolButton* m_firstPage = nullptr;
    QToolButton* m_previousPage = nullptr;
    QToolButton* m_nextPage = nullptr;
    QToolButton* m_lastPage = nullptr;

    // The check boxes of the plain rows (and narrow cards) made so far, by row id.
    QList<std::pair<qint64, QPointer<QCheckBox>>> m_rowChecks;
    bool m_tableMode = false;
    bool m_rowChecksOn = false;  // the rows were made with check boxes
};

}  // namespace orvo
