#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace orvo {

// A value written as compact JSON text; a bare scalar too ("12", "\"a\"", "true", "null").
QByteArray compactJson(const QJsonValue& value);

// A JSON object that keeps its keys in the order they were added, for request bodies whose key
// order is part of the interface (QJsonObject sorts its keys). Nested values are written as
// QJsonValue writes them. Inserting a key again replaces its value in place.
class OrderedJsonObject {
public:
    OrderedJsonObject& insert(const QString& key, const QJsonValue& value);

    QByteArray toJson() const;
    // The same content as a QJsonObject (keys sorted), for readers that do not care.
    QJsonObject toObject() const;
    QStringList keys() const;
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    QList<std::pair<QString, QJsonValue>> m_entries;
};

}  // namespace orvo
