#pragma once

// The five kinds of the customer records page and what each one's list asks for: its path, its
// rights, its status chips, filters and statistics, its first sort, and the label of a row.

#include "models/session.h"
#include "widgets/list/list_filters.h"
#include "widgets/views/stat_cards_bar.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// What CustomerRecordsScreen lists, in declaration order.
enum class RecordKind { requests, orders, deliveries, transactions, activityLog };

struct RecordKindDef {
    QString titleKey;
    QString base;        // the path segment under "/customer-interactions/"
    QString permBase;    // the rights' prefix
    QString entityType;  // the kind of the configured statuses; empty for the activity log
    QStringList statuses;  // the built-in status keys
    QString numberKey;   // the record's number ("order_number"); empty for the activity log
};

const RecordKindDef& recordKindDef(RecordKind kind);
// "RecordKind.orders".
QString recordKindText(RecordKind kind);

// "/customer-interactions/" + the kind's segment.
QString recordKindPath(RecordKind kind);
// The field the list sorts by from its first load; none for deliveries.
std::optional<QString> initialSortOf(RecordKind kind);
// The chips: one per built-in status, labelled with its "rec." text.
QList<ListFilter> statusChipsOf(RecordKind kind);
// The statistics above the list (none for the activity log).
QList<StatCardDef> statSpecsOf(RecordKind kind);
// The filter bar's fields; `users` fill the choices of a user.
QList<FilterFieldDef> filterFieldsOf(RecordKind kind, const QList<User>& users);
// The right to create a record of the kind, and the create button's text key.
QString createPermissionOf(RecordKind kind);
QString createLabelKeyOf(RecordKind kind);

// The record's number, "#" when absent.
QString recordNumberOf(RecordKind kind, const QJsonObject& record);
// The row's label: the narrow card's title and the delete confirmation's message.
QString rowLabelOf(RecordKind kind, const QJsonObject& record);

}  // namespace orvo
