#pragma once

// The cells and buttons the two definition tables share (the settings page and the inline
// section): flags, the read-only lock, the activity box, and the edit and delete buttons.

#include "widgets/list/json_rows_model.h"

#include <QJsonObject>
#include <QString>

#include <functional>

class QToolButton;
class QWidget;

namespace orvo {

using RowAction = std::function<void(const QJsonObject& row)>;

// A column of cells the caller makes.
TableColumnDef cfColumn(const QString& label, std::function<TableCell(const QJsonObject&)> cell);

// A green check when `on`, else a dash in the border colour.
TableCell cfFlagCell(bool on);
// A muted lock when `on`, else a dash in the border colour.
TableCell cfReadonlyCell(bool on);
// The activity box of a row: a tap on it toggles the row when `onToggle` is given (the user may
// edit); without it the box only shows the state.
TableCell cfActiveCell(const QJsonObject& row, const RowAction& onToggle);
// The edit and delete buttons of a row; `deleteColour` tints the delete glyph (the muted colour
// when absent).
QList<CellAction> cfRowActions(const RowAction& onEdit, const RowAction& onDelete, std::optional<QColor> deleteColour);

// A small icon button with a tool tip (the cards' edit and delete).
QToolButton* cfIconButton(const QString& icon, const QString& toolTip, const QString& objectName, QWidget* parent);

// Whether a definition map is active: a missing or null "is_active" counts as active, as the
// forms read it.
bool cfRowActive(const QJsonObject& row);

}  // namespace orvo
