#pragma once

// A table of row maps that turns into a list of cards when the space is narrow. Wide, it is a
// data table, or three panes whose leading columns and last column stay in place while the
// middle columns scroll sideways. It loads nothing: the caller owns the rows, the sort and the
// selection, hands them in, and is told of taps and changes through callbacks.

#include "widgets/list/json_rows_model.h"

#include <QWidget>

#include <functional>
#include <optional>

class QStackedLayout;

namespace orvo {

class CardList;
class TablePane;

// Makes the narrow layout's view of a row, as a child of `parent`.
using CardBuilder = std::function<QWidget*(const QJsonObject& row, QWidget* parent)>;

struct ResponsiveTableOptions {
    QList<TableColumnDef> columns;
    CardBuilder mobileCardBuilder;                          // required
    std::function<void(const QJsonObject&)> onRowTap;       // wide layouts
    RowIdFn rowId;                                          // selection is on when rowId,
    std::function<void(qint64 id, bool selected)> onSelect; // selected ids and onSelect are given
    std::function<void()> onToggleAll;                      // the select-all check box
    RowPredicate maySelect;    // rows whose check box may change; none: every row
    std::function<void(const QString& sortKey)> onSort;     // a sortable header was tapped
    int breakpoint = 760;      // narrowest width that gets a table
    int frozenLeading = 0;     // leading columns kept in place
    bool frozenTrailing = false;  // keeps the last column in place
    int defaultColWidth = 170;    // width of a column without one, in the three-pane layout
    bool compact = false;         // smaller type, 36-pixel rows and header, columns 22 apart
    // Odd rows (counted from 0) of the data table on the field colour at `stripeOpacity`; the
    // three-pane layout always stripes its rows so.
    bool striped = false;
    qreal stripeOpacity = 0.45;
    // Every row at once, the table as tall as its rows (table or cards): it moves with the page
    // that scrolls around it and never scrolls up and down by itself. Not with frozen columns.
    bool allRows = false;
};

// Where a follower scroll position jumps when its leader moves: the leader's offset clamped to
// 0 … `followerMax`, or nothing when the two lie within half a pixel of each other.
std::optional<double> followOffset(double leader, double follower, double followerMax);

// The widths of a data table's columns from their own widths (`widths`: fixed or natural, one
// per column) when the table has `room` pixels: what is left over goes to the columns by their
// shares (TableColumnDef::share); without shares to the columns without a fixed width alike, or
// to the last column when every width is fixed. A table narrower than its columns keeps them.
QList<int> spreadColumnWidths(const QList<TableColumnDef>& columns, QList<int> widths, int room);

// The columns of each pane of the three-pane layout, as definition indexes [first, last];
// first > last for an empty pane.
struct PaneSplit {
    int leftFirst = 0, leftLast = -1;
    int middleFirst = 0, middleLast = -1;
    int rightFirst = 0, rightLast = -1;
};
PaneSplit splitColumns(int columnCount, int frozenLeading, bool frozenTrailing);

class ResponsiveTable : public QWidget {
    Q_OBJECT
public:
    enum class Layout { none, narrow, dataTable, threePane };

    explicit ResponsiveTable(ResponsiveTableOptions options, QWidget* parent = nullptr);
    ~ResponsiveTable() override;

    void setRows(QList<QJsonObject> rows);
    // `more` rows after the last (a further page of a list that grows at its end): the rows
    // shown stay where they are, with the scroll position and the keyboard's row.
    void appendRows(const QList<QJsonObject>& more);
    void setColumns(QList<TableColumnDef> columns);
    // The ids selected (owned by the caller; handed in again after every change).
    void setSelectedIds(std::optional<SelectedIds> ids);
    void setSort(std::optional<QString> sortKey, bool ascending);
    // The same rows drawn again (what the cells and cards show may differ: the rights changed);
    // the scroll position and the keyboard's row stay.
    void redrawRows();

    const ResponsiveTableOptions& options() const { return m_options; }
    const QList<QJsonObject>& rows() const { return m_model->rows(); }
    bool selectionOn() const;

    // The layout `width` gets.
    static Layout layoutFor(int width, const ResponsiveTableOptions& options);
    Layout currentLayout() const { return m_layout; }

    JsonRowsModel* model() const { return m_model; }
    // The panes of each layout (made on first use when the table does not show them itself).
    TablePane* dataTable() const;
    TablePane* leftPane() const;
    TablePane* middlePane() const;
    TablePane* rightPane() const;
    CardList* cards() const { return m_cards; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseLayout();
    void rebuildCards();
    void measureNaturalWidths();
    void applyDataTableWidths();
    void applyThreePane();
    void syncSelectionModel();
    void syncCardChecks();
    void syncHeaders();
    void follow(TablePane* follower, int leaderValue);
    void syncFeet();
    void layOutPanesNow();
    // With allRows: the height the shown rows take.
    void fitHeight();
    void connectPane(TablePane* pane);
    void ensureBuilt(Layout layout) const;
    void buildSingle();
    void buildThreePane();
    QList<TablePane*> panes() const;  // those made so far
    void tapRow(int row);

    ResponsiveTableOptions m_options;
    JsonRowsModel* m_model;
    QStackedLayout* m_stack;
    CardList* m_cards;
    TablePane* m_single = nullptr;
    QWidget* m_threePane = nullptr;
    TablePane* m_left = nullptr;
    TablePane* m_middle = nullptr;
    TablePane* m_right = nullptr;
    QWidget* m_leftBox = nullptr;   // a frozen pane over a foot as tall as the middle's horizontal
    QWidget* m_rightBox = nullptr;  // bar, so that the rows of all three panes line up
    QWidget* m_leftFoot = nullptr;
    QWidget* m_rightFoot = nullptr;
    QWidget* m_leftDivider = nullptr;
    QWidget* m_rightDivider = nullptr;
    Layout m_layout = Layout::none;
    std::optional<SelectedIds> m_selected;
    std::optional<QString> m_sortKey;
    bool m_ascending = true;
    bool m_cardsDirty = true;
    bool m_widthsDirty = true;
    QList<int> m_natural;  // per definition column: natural width, or -1 for a fixed width
};

}  // namespace orvo
