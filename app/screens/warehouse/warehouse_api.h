#pragma once
// What every warehouse screen shares: the texts made from a warehouse record, the tolerant
// loader of the lists the screens choose from, and the message line for refusals.
#include "api/api_client.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace orvo::warehouse {

// The JSON objects of a "data" value, in order; anything else in the list is dropped, and a
// value that is not a list gives none.
QList<QJsonObject> objectsOf(const QJsonValue& data);

// The rows of GET `path`: never fails. A refusal, a transport failure, a reply without "data" or
// with a "data" that is not a list all give an empty list, and nothing is shown.
[[nodiscard]] QCoro::Task<QList<QJsonObject>> loadList(QString path, std::optional<QueryMap> query = std::nullopt);

// Shows `message` in the snack bar of `context`'s window; nothing once `context` is gone.
void apiError(QWidget* context, const QString& message);

// "Main (MAIN)"; the name alone when the code is empty.
QString nameLine(const QJsonObject& warehouse);
// "3 SKU · 40 ×": the warehouse's stock items and its total quantity.
QString quantityText(const QJsonObject& warehouse);
// The manager's full name, `fallback` without one.
QString managerName(const QJsonObject& warehouse, const QString& fallback);

}  // namespace orvo::warehouse
