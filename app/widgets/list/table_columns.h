#pragma once

// One table column in one line. Each helper reads a row field with the tolerant reader of its
// kind (text, whole number, money, date) and draws it the way every list draws it, so screens
// name a key once instead of writing a cell function (`L` stands for QStringLiteral):
//
//     look.columns = {
//         columns::person(i18n::tr(L("rec.customer")), L("first_name"), L("last_name"), L("email")),
//         columns::recordStatus(i18n::tr(L("common.status"))),
//         columns::money(i18n::tr(L("rec.total")), L("total"), L("currency")).sortedBy(L("total")),
//         columns::date(i18n::tr(L("common.date")), L("created_at")).sortedBy(L("created_at")),
//         columns::actions({editAction, deleteAction}),
//     };
//
// Keys are JSON field names; labels are already translated. For what no helper draws, a
// TableColumnDef with a cell function of its own is still a column.

#include "widgets/list/json_rows_model.h"
#include "widgets/list/list_filters.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

namespace orvo::columns {

enum class Tone { plain, bold, muted };

using TextOf = std::function<QString(const QJsonObject& row)>;

// A column whose cell function is the caller's.
TableColumnDef column(const QString& label, std::function<TableCell(const QJsonObject&)> cell, bool numeric = false);

// The text of `key` ("" when absent).
TableColumnDef text(const QString& label, const QString& key, Tone tone = Tone::plain);
// A text the screen makes from the row.
TableColumnDef text(const QString& label, TextOf textOf, Tone tone = Tone::plain);
// The text of `key` in bold over the text of `secondaryKey` in the muted colour (name and e-mail).
TableColumnDef twoLines(const QString& label, const QString& key, const QString& secondaryKey);
// A whole number, right-aligned (0 when absent).
TableColumnDef number(const QString& label, const QString& key);
// Money, right-aligned: "1,234.50 AMD", in the currency of the row's `currencyKey` when given.
TableColumnDef money(const QString& label, const QString& key, const QString& currencyKey = QString());
// A date in the language's short form ("Mar 28, 2025"), muted; "—" when absent or unreadable.
TableColumnDef date(const QString& label, const QString& key);
// The same with the time of day.
TableColumnDef dateTime(const QString& label, const QString& key);
// The status pill of the status key under `key`; `labels` (a list's chips, say) name the keys
// for which the screen has a label of its own.
TableColumnDef status(const QString& label, const QString& key = QStringLiteral("status"),
                      const QList<ListFilter>& labels = {});
// The pill of a sales record: its configured status name and colour, else its status key.
TableColumnDef recordStatus(const QString& label);
// The initials avatar of a name with the name beside it, and `secondaryKey`'s text under it.
TableColumnDef avatar(const QString& label, TextOf nameOf, const QString& secondaryKey = QString());
// The same for a person whose name is in two fields ("—" when both are empty).
TableColumnDef person(const QString& label, const QString& firstKey, const QString& lastKey,
                      const QString& secondaryKey = QString());
// Icon buttons at the end of the row; the column is as wide as its buttons.
TableColumnDef actions(const QList<CellAction>& actions);
// Buttons that depend on the row (shown only where they apply); `most` sets the column's width.
TableColumnDef actions(std::function<QList<CellAction>(const QJsonObject& row)> actionsOf, int most);

}  // namespace orvo::columns
