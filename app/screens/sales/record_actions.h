#pragma once

// What a record row's menu offers and the pieces of a status change that need no server: the
// items by the user's rights and the record's state, and the record as it is written back.

#include "screens/sales/record_kind.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace orvo {

// The rights the menu is built with, read when the row is drawn.
struct RecordRights {
    bool edit = false;
    bool remove = false;

    // The signed-in user's rights on `kind` now.
    static RecordRights of(RecordKind kind);
};

enum class RowMenuAction { view, edit, status, convert, refund, remove };

struct RowMenuItem {
    RowMenuAction action;
    QString textKey;
    bool operator==(const RowMenuItem&) const = default;
};

// A request already made into an order ("is_converted_to_order" read tolerantly).
bool isConvertedRequest(const QJsonObject& record);
// A completed payment that is no refund itself and has not been refunded.
bool isRefundable(const QJsonObject& record);
// The items of a row's menu, in menu order.
QList<RowMenuItem> rowMenuItems(RecordKind kind, const QJsonObject& record, const RecordRights& rights);

// A stored value as the server keeps date-times: a text that is a whole ISO 8601 date-time
// ("2025-03-05T14:07:09", optionally with a fraction and a zone) becomes "2025-03-05 14:07:09".
// "Z" and zone-less times keep their clock time; a time with another offset is first moved to
// UTC, so the stored moment stays the same. Anything else comes back unchanged.
QJsonValue dateTimeForStorage(const QJsonValue& value);
// `record` with "status" set to `status` and every top-level value passed through
// dateTimeForStorage; the values inside lists and maps stay as read.
QJsonObject recordWithStatus(const QJsonObject& record, const QString& status);

}  // namespace orvo
