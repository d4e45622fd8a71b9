#pragma once

// What the records lists show: the table columns and the narrow-layout rows of each record kind,
// the texts of their cells, and the status group at the end of a row (the record's status pill
// and its menu button).

#include "screens/sales/record_kind.h"
#include "widgets/list/json_rows_model.h"

#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

class QWidget;

namespace orvo {

// Opens a row's menu at a global position.
using RowMenuOpener = std::function<void(const QJsonObject& row, QPoint globalPos)>;
// A tap on a narrow row.
using RowOpener = std::function<void(const QJsonObject& row)>;

// The month and day of a stored date in the current language; empty when it does not read.
QString shortDateOf(const QJsonValue& value);
// The non-empty ones of the start and end time joined by " – "; empty when both are empty.
QString timeSlotOf(const QJsonObject& delivery);
// The transaction's type: "payment" when absent.
QString transactionTypeOf(const QJsonObject& transaction);
// An order's amount: "3 × · 1,234,567.50 AMD", in the order's currency ("AMD" without one).
QString orderAmountText(const QJsonObject& order);
// A payment's amount, "-" before a refund's, in its currency; red for a refund, green otherwise.
TableCell transactionAmountCell(const QJsonObject& transaction);
// The type in its translation, green for a payment and red for any other type.
TableCell transactionTypeCell(const QJsonObject& transaction);
// The priority's pill: grey, the accent, amber or red by value, the accent for any other; "—"
// without a priority.
TableCell priorityCell(const QString& priority);

// The columns of a record kind's table.
QList<TableColumnDef> recordColumns(RecordKind kind, RowMenuOpener openMenu);
// The row of the narrow layout, a child of `parent`.
QWidget* recordRow(RecordKind kind, const QJsonObject& record, QWidget* parent, RowMenuOpener openMenu, RowOpener open);

}  // namespace orvo
