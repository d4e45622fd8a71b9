#pragma once

// One page of a server list, read from the whole answer (not its "data" member). Every list of the
// program is read by this one rule, the typed records and the list kit's raw rows alike:
//  - the rows are the objects under `itemsKey` ("data" unless the caller says otherwise); absent
//    or null gives no rows;
//  - page, pages and total come from "pagination" read tolerantly, with 1, 1 and 0 where a value
//    is missing or unreadable; an answer without "pagination" is page 1 of 1 with total 0;
//  - rows that are not a list, a row that is not an object, or a "pagination" that is not an
//    object throw JsonTypeError (deliberately not an ApiException).

#include "models/json_type_error.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace orvo {

template <typename T>
struct Paged {
    QList<T> items;
    qint64 page = 1;
    qint64 pages = 1;
    qint64 total = 0;

    // `itemReader` turns one row object into a T. A screen that only needs the count reads with
    // `keepRow` and uses `total`.
    template <typename Reader>
    static Paged fromJson(const QJsonObject& answer, Reader&& itemReader,
                          const QString& itemsKey = QStringLiteral("data"));
};

// The page of `answer` with its rows as the server sent them.
Paged<QJsonObject> readPagedRows(const QJsonObject& answer, const QString& itemsKey = QStringLiteral("data"));

// The item reader that keeps each row object unchanged.
inline QJsonObject keepRow(const QJsonObject& row) { return row; }

template <typename T>
template <typename Reader>
Paged<T> Paged<T>::fromJson(const QJsonObject& answer, Reader&& itemReader, const QString& itemsKey)
{
    const Paged<QJsonObject> rows = readPagedRows(answer, itemsKey);
    Paged result;
    result.items.reserve(rows.items.size());
    for (const QJsonObject& row : rows.items)
        result.items.append(itemReader(row));
    result.page = rows.page;
    result.pages = rows.pages;
    result.total = rows.total;
    return result;
}

}  // namespace orvo
