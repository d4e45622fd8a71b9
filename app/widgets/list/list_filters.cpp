/*
 * Keeps filter values as a list of key and value pairs in insertion order, searched linearly, and
 * counts the fields in force. Writes go through indexOf first, so a key occurs at most once.
 */
#include "widgets/list/list_filters.h"

namespace orvo {

FilterValues::FilterValues(std::initializer_list<std::pair<QString, QString>> entries)
{
    for (const auto& [key, value] : entries)
        set(key, value);
}

qsizetype FilterValues::indexOf(const QString& key) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).first == key)
            return i;
    return -1;
}

// An absent key and a stored "" both read as empty; keys() tells them apart.
QString FilterValues::value(const QString& key) const
{
    const qsizetype i = indexOf(key);
    return i < 0 ? QString() : m_entries.at(i).second;
}

// Overwriting keeps the key's position in the order.
void FilterValues::set(const QString& key, const QString& value)
{
    const qsizetype i = indexOf(key);
    if (i < 0)
        m_entries.append({key, value});
    else
        m_entries[i].second = value;
}

void FilterValues::remove(const QString& key)
{
    const qsizetype i = indexOf(key);
    if (i >= 0)
        m_entries.removeAt(i);
}

QStringList FilterValues::keys() const
{
    QStringList keys;
    keys.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        keys.append(entry.first);
    return keys;
}

QueryMap FilterValues::toQueryMap() const
{
    QueryMap map;
    for (const auto& [key, value] : m_entries)
        map.insert(key, value);
    return map;
}

// A range counts once even with both ends set, and a field whose stored choice is "" does not
// count.
int activeFilterCount(const QList<FilterFieldDef>& fields, const FilterValues& values)
{
    int count = 0;
    for (const FilterFieldDef& field : fields) {
        const bool first = !values.value(field.key).isEmpty();
        const bool second = field.key2 && !values.value(*field.key2).isEmpty();
        if (first || second)
            ++count;
    }
    return count;
}

}  // namespace orvo
