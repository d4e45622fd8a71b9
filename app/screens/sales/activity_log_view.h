#pragma once

// The activity log's look: its table columns, and the row of its timeline and of the table's
// narrow layout.

#include "widgets/list/json_rows_model.h"

#include <QJsonObject>
#include <QList>

#include <functional>

class QWidget;

namespace orvo {

// The pill of an entry's type in its category's colour.
PillStyle activityTypePill(const QJsonObject& entry);
// Date and time, type, description, customer, user; only the date sorts.
QList<TableColumnDef> activityColumns();
// The row of an entry; with `timeline` its mark is the category's tinted circle. A linked entry
// shows a chevron and runs `open` when tapped; any other does not react.
QWidget* activityRow(const QJsonObject& entry, bool timeline, QWidget* parent,
                     std::function<void(const QJsonObject&)> open);

}  // namespace orvo
