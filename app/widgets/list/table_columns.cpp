/*
 * Turns labels and JSON field names into column definitions whose cell functions run later, each
 * time with the row to show. The helpers all go through column(), directly or by way of avatar(),
 * and add only their own cell function, alignment or width. Cell functions capture keys, filter
 * lists and callbacks by value, so a definition can outlive the arguments it was made from. Text
 * tone, date fallback and the width of button columns sit in small local functions that the
 * helpers share.
 */
#include "widgets/list/table_columns.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "utils/record_format.h"
#include "widgets/list/responsive_table_delegate.h"
#include "widgets/views/status_pills.h"

namespace orvo::columns {

TableColumnDef column(const QString& label, std::function<TableCell(const QJsonObject&)> cell, bool numeric)
{
    TableColumnDef def;
    def.label = label;
    def.cell = std::move(cell);
    def.numeric = numeric;
    return def;
}

namespace {

TableCell toned(QString text, Tone tone)
{
    TableCell cell(std::move(text));
    cell.bold = tone == Tone::bold;
    cell.muted = tone == Tone::muted;
    return cell;
}

// The formatter comes in as a plain function pointer, so date() and dateTime() differ only in the
// i18n function they name. It is called only once a date has been read.
QString dateText(const QJsonValue& value, QString (*format)(const QDateTime&))
{
    const std::optional<QDateTime> when = asDate(value);
    return when ? format(*when) : QStringLiteral("—");
}

int actionsColumnWidth(int count)
{
    // Gaps lie only between buttons: 3 buttons take 3 sizes, 2 gaps and the padding of both sides.
    // The max() keeps a count of 0 from subtracting a gap, which leaves the padding alone.
    return count * kCellActionSize + std::max(0, count - 1) * kCellActionGap + 2 * kCellPadding;
}

}  // namespace

TableColumnDef text(const QString& label, const QString& key, Tone tone)
{
    return column(label, [key, tone](const QJsonObject& row) { return toned(asString(row.value(key)), tone); });
}

TableColumnDef text(const QString& label, TextOf textOf, Tone tone)
{
    return column(label, [textOf = std::move(textOf), tone](const QJsonObject& row) { return toned(textOf(row), tone); });
}

TableColumnDef twoLines(const QString& label, const QString& key, const QString& secondaryKey)
{
    return column(label, [key, secondaryKey](const QJsonObject& row) {
        TableCell cell = toned(asString(row.value(key)), Tone::bold);
        cell.secondary = asString(row.value(secondaryKey));
        return cell;
    });
}

TableColumnDef number(const QString& label, const QString& key)
{
    return column(label, [key](const QJsonObject& row) { return TableCell(QString::number(asInt(row.value(key)))); }, true);
}

TableColumnDef money(const QString& label, const QString& key, const QString& currencyKey)
{
    return column(label, [key, currencyKey](const QJsonObject& row) {
        // Without a currency key a null value goes to the formatter, not a lookup under an empty
        // field name.
        const QJsonValue currency = currencyKey.isEmpty() ? QJsonValue() : row.value(currencyKey);
        // Qualified because a plain money() would name this namespace's column helper.
        return TableCell(orvo::money(row.value(key), currency));
    }, true);
}

TableColumnDef date(const QString& label, const QString& key)
{
    return column(label, [key](const QJsonObject& row) { return TableCell::mutedText(dateText(row.value(key), i18n::fmtDate)); });
}

TableColumnDef dateTime(const QString& label, const QString& key)
{
    return column(label, [key](const QJsonObject& row) { return TableCell::mutedText(dateText(row.value(key), i18n::fmtDateTime)); });
}

TableColumnDef status(const QString& label, const QString& key, const QList<ListFilter>& labels)
{
    return column(label, [key, labels](const QJsonObject& row) {
        const QString value = asString(row.value(key));
        // The first filter with this value wins. With no match `named` stays a null string, and
        // the pill style has only the status key to go by.
        QString named;
        for (const ListFilter& filter : labels) {
            if (filter.value == value) {
                named = filter.label;
                break;
            }
        }
        return TableCell::pillOf(statusPillStyle(value, named));
    });
}

TableColumnDef recordStatus(const QString& label)
{
    return column(label, [](const QJsonObject& row) { return TableCell::pillOf(recordStatusPillStyle(row)); });
}

TableColumnDef avatar(const QString& label, TextOf nameOf, const QString& secondaryKey)
{
    return column(label, [nameOf = std::move(nameOf), secondaryKey](const QJsonObject& row) {
        const QString name = nameOf(row);
        TableCell cell = toned(name, Tone::bold);
        // The avatar gets the same text as the cell, so nameOf runs once per cell.
        cell.avatar = name;
        if (!secondaryKey.isEmpty())
            cell.secondary = asString(row.value(secondaryKey));
        return cell;
    });
}

TableColumnDef person(const QString& label, const QString& firstKey, const QString& lastKey, const QString& secondaryKey)
{
    return avatar(label, [firstKey, lastKey](const QJsonObject& row) { return fullName(row, firstKey, lastKey); }, secondaryKey);
}

TableColumnDef actions(const QList<CellAction>& actions)
{
    TableColumnDef def = column(QString(), [actions](const QJsonObject&) {
        TableCell cell;
        cell.actions = actions;
        return cell;
    });
    def.width = actionsColumnWidth(int(actions.size()));
    return def;
}

TableColumnDef actions(std::function<QList<CellAction>(const QJsonObject& row)> actionsOf, int most)
{
    TableColumnDef def = column(QString(), [actionsOf = std::move(actionsOf)](const QJsonObject& row) {
        TableCell cell;
        cell.actions = actionsOf(row);
        return cell;
    });
    // The width is fixed before any row is seen, so it can't follow actionsOf: a row with fewer
    // buttons leaves space unused, and a list longer than `most` has no room reserved.
    def.width = actionsColumnWidth(most);
    return def;
}

}  // namespace orvo::columns
