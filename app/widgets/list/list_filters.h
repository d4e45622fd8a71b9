#pragma once

// The filters of a list, without widgets: quick-filter chips, the fields of the filter panel and
// the values in force. The list state holds them; the chips and the filter bar show them.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <utility>

namespace orvo {

using QueryMap = QMap<QString, QString>;

// One quick-filter chip (also a choice of a filter-panel drop-down): the text shown, already
// translated, and the value sent when it is chosen.
struct ListFilter {
    QString label;
    QString value;
};

enum class FilterType { text, select, dateRange };

// One field of the filter panel.
struct FilterFieldDef {
    FilterType type = FilterType::text;
    QString key;                   // query key of the value (of a date range: the start date)
    std::optional<QString> key2;   // date range: query key of the end date
    QString label;                 // caption, already translated (date range: of the start button)
    QList<ListFilter> options;     // select: the choices; a choice with an empty value clears the key
};

// Filter values: texts by query key, in the order the keys were first set.
class FilterValues {
public:
    FilterValues() = default;
    FilterValues(std::initializer_list<std::pair<QString, QString>> entries);

    bool contains(const QString& key) const { return indexOf(key) >= 0; }
    // The text under `key`; empty when absent.
    QString value(const QString& key) const;
    // Replaces the value of a key in place, or adds the key at the end.
    void set(const QString& key, const QString& value);
    void remove(const QString& key);
    void clear() { m_entries.clear(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    QStringList keys() const;
    const QList<std::pair<QString, QString>>& entries() const { return m_entries; }
    // For merging into a list's query.
    QueryMap toQueryMap() const;

    bool operator==(const FilterValues& other) const = default;

private:
    qsizetype indexOf(const QString& key) const;

    QList<std::pair<QString, QString>> m_entries;
};

// The number of fields with a value: a non-empty text under the field's key, or under its second
// key (a date range with both dates counts once).
int activeFilterCount(const QList<FilterFieldDef>& fields, const FilterValues& values);

}  // namespace orvo
