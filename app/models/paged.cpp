/*
 * Splits a server's list answer into its rows and its page numbers, which Paged::fromJson then
 * turns into typed pages.
 */
#include "models/paged.h"

#include "models/record_support.h"

namespace orvo {

Paged<QJsonObject> readPagedRows(const QJsonObject& answer, const QString& itemsKey)
{
    const QJsonObject pagination = records::optionalObject(records::field(answer, "pagination"), "pagination");
    // Both byte arrays must outlive the checks below, since constData() only points into them and
    // the error text is built from it.
    const QByteArray key = itemsKey.toUtf8();
    const QByteArray rowName = key + "[]";
    const QJsonArray rows = records::optionalList(answer.value(itemsKey), key.constData());
    Paged<QJsonObject> page;
    page.items.reserve(rows.size());
    for (const QJsonValue& row : rows)
        page.items.append(records::requireObject(row, rowName.constData()));
    page.page = asInt(records::field(pagination, "page"), 1);
    page.pages = asInt(records::field(pagination, "pages"), 1);
    page.total = asInt(records::field(pagination, "total"), 0);
    return page;
}

}  // namespace orvo
