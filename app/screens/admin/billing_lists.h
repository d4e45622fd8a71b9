#pragma once
// What the invoices and support-ticket pages share: their list, read whole from one answer key
// (no search, chips, paging, sorting or selection), and the look of their narrow rows.
#include "widgets/list/entity_list_state.h"
#include "widgets/list/json_rows_model.h"
#include "widgets/views/pill.h"

#include <QJsonObject>

#include <QString>

class QWidget;

namespace orvo::billing {

// The list of GET `endpoint`, its rows under `itemsKey`.
EntityListStateOptions listOptions(const QString& endpoint, const QString& itemsKey);

// A row's "status", `fallback` when it is missing or null.
QString statusOf(const QJsonObject& row, const QString& fallback);
// The "common.status" column: the status pill of statusOf(row, fallback).
TableColumnDef statusColumn(const QString& fallback);
// An invoice's status pill: a failed payment leaves the invoice unpaid, and says so.
PillStyle invoiceStatusStyle(const QString& status);

struct ListRowDef {
    QString name;  // the row's object name
    QString icon;
    QString title;
    QString subtitle;
    QWidget* trailing = nullptr;  // at the row's end (taken over)
};
// A narrow row: a muted icon, the title over a muted line (each one line, cut), the trailing part.
QWidget* listRow(const ListRowDef& def, QWidget* parent);

}  // namespace orvo::billing
