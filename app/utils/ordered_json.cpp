/*
 * Builds JSON text piece by piece so that keys keep their insertion order, which QJsonObject would
 * sort. Each value is stored twice, as a Qt JSON value for toObject() and toArray() and as
 * finished text for toJson(). Nested builders are turned into both forms when added, so later
 * changes to them do not show in the parent.
 */
#include "utils/ordered_json.h"

#include <QJsonDocument>

namespace orvo {

QByteArray compactJson(const QJsonValue& value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // QJsonDocument writes only objects and lists: a scalar goes through a one-element list.
    const QJsonValue scalar = value.isUndefined() ? QJsonValue(QJsonValue::Null) : value;
    // Strips the list's brackets: 12 is written as "[12]", mid(1) leaves "12]" and chopped(1)
    // leaves "12".
    return QJsonDocument(QJsonArray{scalar}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

OrderedJsonObject& OrderedJsonObject::insert(const QString& key, const QJsonValue& value)
{
    return put(key, value, compactJson(value));
}

OrderedJsonObject& OrderedJsonObject::insert(const QString& key, const OrderedJsonObject& value)
{
    // The text comes from the builder itself, since passing its QJsonObject to compactJson() would
    // sort the keys.
    return put(key, value.toObject(), value.toJson());
}

OrderedJsonObject& OrderedJsonObject::insert(const QString& key, const OrderedJsonArray& value)
{
    return put(key, value.toArray(), value.toJson());
}

OrderedJsonObject& OrderedJsonObject::put(const QString& key, QJsonValue value, QByteArray text)
{
    // A repeated key keeps its first position: a, b, then a again still writes a before b, with
    // the new value.
    for (auto& entry : m_entries) {
        if (entry.key == key) {
            entry.value = std::move(value);
            entry.text = std::move(text);
            return *this;
        }
    }
    m_entries.append({key, std::move(value), std::move(text)});
    return *this;
}

QByteArray OrderedJsonObject::toJson() const
{
    QByteArray out("{");
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (i > 0)
            out += ',';
        // Keys go through compactJson() too, which quotes and escapes them.
        out += compactJson(QJsonValue(m_entries[i].key));
        out += ':';
        out += m_entries[i].text;
    }
    out += '}';
    return out;
}

QJsonObject OrderedJsonObject::toObject() const
{
    QJsonObject object;
    for (const Entry& entry : m_entries)
        object.insert(entry.key, entry.value);
    return object;
}

QStringList OrderedJsonObject::keys() const
{
    QStringList names;
    names.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        names.append(entry.key);
    return names;
}

OrderedJsonArray& OrderedJsonArray::append(const QJsonValue& value)
{
    // Both lists must grow together: size() counts this one while toJson() writes the other.
    m_values.append(value);
    m_texts.append(compactJson(value));
    return *this;
}

OrderedJsonArray& OrderedJsonArray::append(const OrderedJsonObject& value)
{
    m_values.append(value.toObject());
    m_texts.append(value.toJson());
    return *this;
}

OrderedJsonArray& OrderedJsonArray::append(const OrderedJsonArray& value)
{
    m_values.append(value.toArray());
    m_texts.append(value.toJson());
    return *this;
}

QByteArray OrderedJsonArray::toJson() const
{
    return '[' + m_texts.join(',') + ']';
}

QJsonArray OrderedJsonArray::toArray() const
{
    return m_values;
}

}  // namespace orvo
