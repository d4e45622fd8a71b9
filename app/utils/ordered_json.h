#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace orvo {

// A value written as compact JSON text; a bare scalar too ("12", "\"a\"", "true", "null").
QByteArray compactJson(const QJsonValue& value);

class OrderedJsonArray;

// A JSON object that keeps its keys in the order they were added, for request bodies whose key
// order is part of the interface (QJsonObject sorts its keys). A value given as a QJsonValue is
// written as QJsonValue writes it (the keys of its objects sorted); a nested OrderedJsonObject or
// OrderedJsonArray keeps its own order. Inserting a key again replaces its value in place.
//
//     OrderedJsonObject filters;
//     filters.insert(QStringLiteral("status"), QStringLiteral("new")).insert(QStringLiteral("city"), city);
//     OrderedJsonObject body;
//     body.insert(QStringLiteral("name"), name).insert(QStringLiteral("filters"), filters);
//     co_await ApiClient::instance().post(path, body);   // {"name":…,"filters":{"status":…,"city":…}}
class OrderedJsonObject {
public:
    OrderedJsonObject& insert(const QString& key, const QJsonValue& value);
    OrderedJsonObject& insert(const QString& key, const OrderedJsonObject& value);
    OrderedJsonObject& insert(const QString& key, const OrderedJsonArray& value);

    QByteArray toJson() const;
    // The same content as a QJsonObject (keys sorted), for readers that do not care.
    QJsonObject toObject() const;
    QStringList keys() const;
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    struct Entry {
        QString key;
        QJsonValue value;
        QByteArray text;  // the value as it is sent
    };
    OrderedJsonObject& put(const QString& key, QJsonValue value, QByteArray text);

    QList<Entry> m_entries;
};

// A JSON list whose objects may keep their key order (OrderedJsonObject elements).
class OrderedJsonArray {
public:
    OrderedJsonArray& append(const QJsonValue& value);
    OrderedJsonArray& append(const OrderedJsonObject& value);
    OrderedJsonArray& append(const OrderedJsonArray& value);

    QByteArray toJson() const;
    // The same content as a QJsonArray (the keys of its objects sorted).
    QJsonArray toArray() const;
    qsizetype size() const { return m_values.size(); }
    bool isEmpty() const { return m_values.isEmpty(); }

private:
    QJsonArray m_values;
    QList<QByteArray> m_texts;
};

}  // namespace orvo
