#pragma once

// The "Filters" button of list screens: it shows how many filters are in force and opens a panel
// in which the user edits a working copy of the filter values, then applies or clears them. On
// apply the screen is handed a map of query keys to texts, which it merges into its own query.
// The bar itself talks to no server.

#include "api/api_client.h"
#include "widgets/list/entity_list_state.h"

#include <QCoroTask>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

namespace orvo {

class FilterPanel;

enum class FilterType { text, select, dateRange };

// One field of the panel.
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

class FilterBar : public QPushButton {
    Q_OBJECT
public:
    using ApplyFn = std::function<void(const FilterValues& applied)>;

    FilterBar(QList<FilterFieldDef> fields, ApplyFn onApply, FilterValues initial = {}, QWidget* parent = nullptr);
    ~FilterBar() override;

    const QList<FilterFieldDef>& fields() const { return m_fields; }
    // The applied values.
    const FilterValues& values() const { return m_values; }
    int activeCount() const { return activeFilterCount(m_fields, m_values); }

    // Opens the panel over the window (without waiting for it); the open panel, or nullptr.
    void openPanel();
    FilterPanel* panel() const;
    bool isPanelOpen() const { return m_panelOpen; }

private:
    [[nodiscard]] QCoro::Task<> runPanel();
    void apply(const FilterValues& working);
    void relabel();
    void updateIcon();

    QList<FilterFieldDef> m_fields;
    ApplyFn m_onApply;
    FilterValues m_values;
    QPointer<FilterPanel> m_panel;
    bool m_panelOpen = false;
};

}  // namespace orvo
