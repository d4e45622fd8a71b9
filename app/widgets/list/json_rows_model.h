#pragma once

// Rows of a server list as a table: the column definitions, what one cell shows, the selected
// row ids, and the one table model every list table is drawn through.
//
// A row is the JSON object the server sent. Columns read the fields they show from it; cells are
// painted by the table's delegate, so a table of any length costs no widget per cell.

#include "widgets/views/pill.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace orvo {

// An icon button drawn at the end of a cell (edit, delete, more). A tap on it runs `onTap` with
// the row and the global position of the tap (for a pop-up menu); it is never a row tap.
struct CellAction {
    QString icon;     // Material Icons glyph name
    QString toolTip;  // already translated
    std::function<void(const QJsonObject& row, QPoint globalPos)> onTap;
    std::optional<QColor> colour;  // the muted colour when absent (the accent for a labelled one)
    bool outlined = false;         // drawn inside a rounded border of its colour
    qint64 count = 0;              // a counter bubble on the button's corner when 1 or more
    // When given (already translated), the button shows this text after its icon, in its colour
    // on a 12 % background of it, instead of the bare icon.
    QString label{};
};

// What one cell shows. A plain text converts implicitly, so a column's cell function may return
// a QString.
struct TableCell {
    QString text;
    QString secondary;              // a second, smaller line in the muted colour
    std::optional<QColor> colour;   // text colour; the text colour of the theme when absent
    bool muted = false;             // the muted colour (when no colour is given)
    bool bold = false;
    bool mono = false;              // the text in the monospaced font (an address, a key)
    QString icon;                   // a glyph before the text
    std::optional<QString> avatar;  // the initials avatar of this name before the text (no icon then)
    std::optional<QColor> iconColour;
    std::optional<QColor> pill;     // shows `text` as a status pill of this colour
    bool pillDot = true;            // the pill's leading dot
    QList<CellAction> actions;      // icon buttons after the text
    QString toolTip;                // shown on hover; an elided text shows itself in full otherwise
    // A text cut to a length (clampText): a bold "…" in the accent colour follows `text`, and a
    // tap on the cell shows this whole text in a dialog instead of tapping the row.
    std::optional<QString> wholeText;

    TableCell() = default;
    TableCell(QString plainText) : text(std::move(plainText)) {}  // NOLINT: implicit on purpose
    TableCell(const char* plainText) : text(QString::fromUtf8(plainText)) {}  // NOLINT

    static TableCell mutedText(QString text);
    // `text` as clampText shows it in at most `maxChars` characters ("—" when blank), whole on a tap.
    static TableCell clamped(const QString& text, int maxChars, int wordReach);
    static TableCell pillOf(QString text, QColor colour);
    // The pill of a status (statusPillStyle, recordStatusPillStyle).
    static TableCell pillOf(const PillStyle& style);
};

// Paints a cell itself, for what TableCell cannot say (a bar, an avatar, a thumbnail).
using CellPainter = std::function<void(QPainter& painter, const QRect& rect, const QJsonObject& row)>;

// One column over row maps.
struct TableColumnDef {
    QString label;                                       // header text, already translated
    std::function<TableCell(const QJsonObject&)> cell;   // what the column shows for a row
    bool numeric = false;                                // cells and header aligned to the right
    std::optional<int> width;                            // fixed width of the column
    std::optional<QString> sortKey;                      // server sort key; only these columns sort
    CellPainter paint;                                   // when given, draws the cell instead of `cell`
    // Its part of the room a data table has beyond its columns' widths: the room is split among
    // the columns with a share in proportion to their shares (2 takes twice what 1 takes). With
    // no share anywhere, every column without a fixed width takes an equal part.
    int share = 0;

    // Chained after a column helper (widgets/list/table_columns.h):
    // columns::money(tr("rec.total"), "total").sortedBy("total").withWidth(140)
    TableColumnDef sortedBy(const QString& key) const;
    TableColumnDef withWidth(int fixedWidth) const;
    TableColumnDef withShare(int parts) const;
};

// Ids of selected rows in the order they were selected; a row id is in it at most once.
class SelectedIds {
public:
    bool contains(qint64 id) const { return m_set.contains(id); }
    void insert(qint64 id);
    void remove(qint64 id);
    void clear();
    qsizetype size() const { return m_order.size(); }
    bool isEmpty() const { return m_order.isEmpty(); }
    const QList<qint64>& values() const { return m_order; }

    bool operator==(const SelectedIds& other) const { return m_order == other.m_order; }

private:
    QList<qint64> m_order;
    QSet<qint64> m_set;
};

using RowIdFn = std::function<qint64(const QJsonObject&)>;
// Whether a row may be selected (an invalid import row may not); none: every row may.
using RowPredicate = std::function<bool(const QJsonObject&)>;

// The rows of a table. Column 0 is the column of check boxes while selection is on; the column
// definitions follow it.
class JsonRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit JsonRowsModel(QObject* parent = nullptr);

    void setColumns(QList<TableColumnDef> columns);
    void setRows(QList<QJsonObject> rows);
    // `more` rows after the last (a further page): the rows before stay as they are in the views.
    void appendRows(const QList<QJsonObject>& more);
    // Selection is on when both are given: a leading column of check boxes appears.
    void setSelection(RowIdFn rowId, std::optional<SelectedIds> selected);
    void setMaySelect(RowPredicate maySelect);
    // What the cell functions give may differ now (the rights changed): every cell is drawn
    // again, with the rows and the view's scroll position as they are.
    void refreshCells();

    const QList<TableColumnDef>& columns() const { return m_columns; }
    const QList<QJsonObject>& rows() const { return m_rows; }
    const QJsonObject& row(int index) const { return m_rows.at(index); }
    bool selectionOn() const { return m_selected.has_value(); }
    int firstDefColumn() const { return selectionOn() ? 1 : 0; }
    bool isCheckColumn(int column) const { return selectionOn() && column == 0; }
    // The definition shown in model column `column`; nullptr for the check column.
    const TableColumnDef* columnDef(int column) const;
    // The cell of a row and a definition column, as its cell function makes it.
    TableCell cell(int row, int column) const;

    std::optional<qint64> rowIdOf(int row) const;
    bool isRowChecked(int row) const;
    // The row's check box may be changed.
    bool isRowSelectable(int row) const;
    // Every selectable row's id is selected, and there is one.
    bool allChecked() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<TableColumnDef> m_columns;
    QList<QJsonObject> m_rows;
    RowIdFn m_rowId;
    RowPredicate m_maySelect;
    std::optional<SelectedIds> m_selected;
};

}  // namespace orvo
