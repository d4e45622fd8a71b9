/*
 * Serves JSON rows to Qt's views as a table, calling the column functions whenever a cell is asked
 * for, so no cell is cached. While selection is on, model column 0 holds the check boxes and the
 * definitions move one to the right; firstDefColumn and columnDef carry that shift for the other
 * methods. Checked state is not part of a row: it is looked up in m_selected by the id m_rowId
 * gives. The model does not change the selection itself but receives each new one through
 * setSelection.
 */
#include "widgets/list/json_rows_model.h"

#include "widgets/ui_helpers.h"
#include "widgets/views/clamp_text.h"

namespace orvo {

TableCell TableCell::mutedText(QString text)
{
    TableCell cell(std::move(text));
    cell.muted = true;
    return cell;
}

TableCell TableCell::clamped(const QString& text, int maxChars, int wordReach)
{
    const ClampedText shown = clampText(text, maxChars, wordReach);
    TableCell cell(shown.shown);
    // wholeText is set only for a cut text, because its presence is what turns a tap on the cell
    // into opening the dialog.
    if (shown.cut)
        cell.wholeText = text.trimmed();
    return cell;
}

TableCell TableCell::pillOf(QString text, QColor colour)
{
    TableCell cell(std::move(text));
    cell.pill = colour;
    return cell;
}

TableCell TableCell::pillOf(const PillStyle& style)
{
    TableCell cell(style.label);
    cell.pill = style.colour;
    cell.pillDot = style.dot;
    return cell;
}

// Like the two methods after it, this changes a copy and returns it, so calls can be chained on a
// temporary and a shared definition stays as it is.
TableColumnDef TableColumnDef::sortedBy(const QString& key) const
{
    TableColumnDef copy = *this;
    copy.sortKey = key;
    return copy;
}

TableColumnDef TableColumnDef::withWidth(int fixedWidth) const
{
    TableColumnDef copy = *this;
    copy.width = fixedWidth;
    return copy;
}

TableColumnDef TableColumnDef::withShare(int parts) const
{
    TableColumnDef copy = *this;
    copy.share = parts;
    return copy;
}

// Inserting an id again keeps its first place: 5, 9, 5 gives the order 5, 9. The set and the list
// must change together, since contains reads one and size the other.
void SelectedIds::insert(qint64 id)
{
    if (m_set.contains(id))
        return;
    m_set.insert(id);
    m_order.append(id);
}

void SelectedIds::remove(qint64 id)
{
    if (m_set.remove(id))
        m_order.removeOne(id);
}

void SelectedIds::clear()
{
    m_set.clear();
    m_order.clear();
}

JsonRowsModel::JsonRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

void JsonRowsModel::setColumns(QList<TableColumnDef> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
}

void JsonRowsModel::setRows(QList<QJsonObject> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void JsonRowsModel::appendRows(const QList<QJsonObject>& more)
{
    if (more.isEmpty())
        return;
    const int first = int(m_rows.size());
    // Qt expects the last new row inclusively: 20 rows after 50 are announced as 50 to 69. An
    // empty batch would give a last row before the first, hence the early return.
    beginInsertRows({}, first, first + int(more.size()) - 1);
    m_rows.append(more);
    endInsertRows();
}

void JsonRowsModel::setSelection(RowIdFn rowId, std::optional<SelectedIds> selected)
{
    const bool wasOn = selectionOn();
    // This has to be worked out before rowId is moved from, as a moved-from function may be empty.
    const bool on = rowId && selected.has_value();
    // Turning selection on or off adds or removes column 0 and shifts the others, which
    // dataChanged cannot express, so the model is reset.
    if (on != wasOn) {
        beginResetModel();
        m_rowId = std::move(rowId);
        m_selected = on ? std::move(selected) : std::nullopt;
        endResetModel();
        return;
    }
    m_rowId = std::move(rowId);
    // Past the branch above, both selections exist or neither does, so the comparison is reached
    // only with two values. It takes order into account: the same ids picked in another order
    // count as a change.
    if (!on || *m_selected == *selected)
        return;
    m_selected = std::move(selected);
    // Selected rows are tinted across the whole row, so every visible cell may change.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::CheckStateRole});
}

void JsonRowsModel::refreshCells()
{
    if (!m_rows.isEmpty() && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

const TableColumnDef* JsonRowsModel::columnDef(int column) const
{
    // With selection on, column 1 maps to definition 0, and the check column maps to -1 and so to
    // nullptr.
    const int def = column - firstDefColumn();
    if (def < 0 || def >= m_columns.size())
        return nullptr;
    return &m_columns.at(def);
}

TableCell JsonRowsModel::cell(int row, int column) const
{
    const TableColumnDef* def = columnDef(column);
    // A column that only paints may have no cell function; it yields an empty cell here.
    if (!def || !def->cell || row < 0 || row >= m_rows.size())
        return {};
    TableCell cell = def->cell(m_rows.at(row));
    // However long the server's texts are, a cell shows a line of them: measured whole they would
    // stop the window (the record's page shows them whole).
    cell.text = ui::boundForDisplay(cell.text);
    cell.secondary = ui::boundForDisplay(cell.secondary);
    cell.toolTip = ui::boundForDisplay(cell.toolTip, ui::kLongTextBound);
    return cell;
}

std::optional<qint64> JsonRowsModel::rowIdOf(int row) const
{
    if (!m_rowId || row < 0 || row >= m_rows.size())
        return std::nullopt;
    return m_rowId(m_rows.at(row));
}

bool JsonRowsModel::isRowChecked(int row) const
{
    if (!selectionOn())
        return false;
    const auto id = rowIdOf(row);
    return id && m_selected->contains(*id);
}

void JsonRowsModel::setMaySelect(RowPredicate maySelect)
{
    m_maySelect = std::move(maySelect);
    // The predicate affects only the check boxes, so column 0 alone is announced as changed.
    if (selectionOn() && !m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

bool JsonRowsModel::isRowSelectable(int row) const
{
    if (!selectionOn() || row < 0 || row >= m_rows.size())
        return false;
    return !m_maySelect || m_maySelect(m_rows.at(row));
}

// Rows that may not be selected are skipped: with three rows, one of them barred and the other two
// checked, the result is true. With no selectable row, or selection off, it is false.
bool JsonRowsModel::allChecked() const
{
    bool anySelectable = false;
    for (int r = 0; r < m_rows.size(); ++r) {
        if (!isRowSelectable(r))
            continue;
        anySelectable = true;
        if (!isRowChecked(r))
            return false;
    }
    return anySelectable;
}

int JsonRowsModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a view is asking for children of a cell; a flat table has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int JsonRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size()) + firstDefColumn();
}

QVariant JsonRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    // The check column has no definition, so it must be answered before columnDef is consulted.
    if (isCheckColumn(index.column())) {
        if (role == Qt::CheckStateRole)
            return isRowChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    const TableColumnDef* def = columnDef(index.column());
    if (!def)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cell(index.row(), index.column()).text;
    case Qt::ToolTipRole: {
        const TableCell c = cell(index.row(), index.column());
        // The fallback is the text already bounded by cell().
        return c.toolTip.isEmpty() ? c.text : c.toolTip;
    }
    case Qt::TextAlignmentRole:
        return int((def->numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant JsonRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    const TableColumnDef* def = columnDef(section);
    return def ? def->label : QString();
}

}  // namespace orvo
