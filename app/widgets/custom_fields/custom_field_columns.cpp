/*
 * Builds the table cells, row actions and icon buttons used to show custom-field definitions. Two
 * small helpers make the plain dash and icon cells; the flag, lock and activity cells choose
 * between them or attach an action. Row handlers are copied into the actions, which hand them the
 * row that was tapped.
 */
#include "widgets/custom_fields/custom_field_columns.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "theme/icons.h"
#include "theme/theme.h"

#include <QToolButton>

namespace orvo {

namespace {
TableCell dashCell()
{
    // The default TableCell is extended by fields: text and `colour` here, `icon` and `iconColour`
    // in iconCell.
    TableCell cell(QStringLiteral("—"));
    cell.colour = T::border();
    return cell;
}

TableCell iconCell(const QString& icon, QColor colour)
{
    TableCell cell;
    cell.icon = icon;
    cell.iconColour = colour;
    return cell;
}
}  // namespace

TableColumnDef cfColumn(const QString& label, std::function<TableCell(const QJsonObject&)> cell)
{
    TableColumnDef def;
    def.label = label;
    def.cell = std::move(cell);
    return def;
}

TableCell cfFlagCell(bool on)
{
    return on ? iconCell(QStringLiteral("check"), QColor(kSuccessRgb)) : dashCell();
}

TableCell cfReadonlyCell(bool on)
{
    return on ? iconCell(QStringLiteral("lock_outline"), T::muted()) : dashCell();
}

bool cfRowActive(const QJsonObject& row)
{
    const QJsonValue active = row.value(QStringLiteral("is_active"));
    // The absent case is tested first, so a row without the key is not read as switched off.
    return isAbsent(active) || asBool(active);
}

TableCell cfActiveCell(const QJsonObject& row, const RowAction& onToggle)
{
    const bool active = cfRowActive(row);
    const QString icon = active ? QStringLiteral("check_box") : QStringLiteral("check_box_outline_blank");
    const QColor colour = active ? T::accent() : T::muted();
    // An empty handler gives a plain icon with no action attached, so there is nothing to tap.
    if (!onToggle)
        return iconCell(icon, colour);
    TableCell cell;
    cell.actions.append(CellAction{icon, i18n::tr(QStringLiteral("cfx.colActive")),
                                   [onToggle](const QJsonObject& tapped, QPoint) { onToggle(tapped); }, colour});
    return cell;
}

QList<CellAction> cfRowActions(const RowAction& onEdit, const RowAction& onDelete, std::optional<QColor> deleteColour)
{
    // Both handlers are called without a test, so they must be set: an empty std::function throws
    // std::bad_function_call when called. Edit comes first, then delete.
    return {CellAction{QStringLiteral("edit"), i18n::tr(QStringLiteral("common.edit")),
                       [onEdit](const QJsonObject& row, QPoint) { onEdit(row); }, std::nullopt},
            CellAction{QStringLiteral("delete_outline"), i18n::tr(QStringLiteral("common.delete")),
                       [onDelete](const QJsonObject& row, QPoint) { onDelete(row); }, deleteColour}};
}

QToolButton* cfIconButton(const QString& icon, const QString& toolTip, const QString& objectName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(icons::icon(icon, Token::muted));
    button->setIconSize(QSize(18, 18));
    button->setToolTip(toolTip);
    // The button has no text, so the tool tip doubles as the name a screen reader announces.
    button->setAccessibleName(toolTip);
    return button;
}

}  // namespace orvo
