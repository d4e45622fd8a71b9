#pragma once

// Test input written as JSON text, so that the tables read like the server's answers, and the
// ids of rows read back.

#include "models/json_readers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <stdexcept>

namespace orvo::test {

// Any JSON value written as text: json("\" 42 \""), json("42.9"), json("null").
inline QJsonValue json(const char* text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + text + "]", &error);
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
        throw std::invalid_argument(std::string("bad test JSON: ") + text);
    return doc.array().first();
}

inline QJsonObject object(const char* text) { return json(text).toObject(); }

// The "id" of each row, in order.
inline QList<qint64> rowIds(const QList<QJsonObject>& rows)
{
    QList<qint64> ids;
    for (const QJsonObject& row : rows)
        ids.append(asInt(row.value(QStringLiteral("id"))));
    return ids;
}

}  // namespace orvo::test
