#include "utils/ordered_json.h"

#include <QJsonArray>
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
    return QJsonDocument(QJsonArray{scalar}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

OrderedJsonObject& OrderedJsonObject::insert(const QString& key, const QJsonValue& value)
{
    for (auto& entry : m_entries) {
        if (entry.first == key) {
            entry.second = value;
            return *this;
        }
    }
    m_entries.append({key, value});
    return *this;
}

QByteArray OrderedJsonObject::toJson() const
{
    QByteArray out("{");
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (i > 0)
            out += ',';
        out += compactJson(QJsonValue(m_entries[i].first));
        out += ':';
        out += compactJson(m_entries[i].second);
    }
    out += '}';
    return out;
}

QJsonObject OrderedJsonObject::toObject() const
{
    QJsonObject object;
    for (const auto& [key, value] : m_entries)
        object.insert(key, value);
    return object;
}

QStringList OrderedJsonObject::keys() const
{
    QStringList names;
    names.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        names.append(entry.first);
    return names;
}

}  // namespace orvo
