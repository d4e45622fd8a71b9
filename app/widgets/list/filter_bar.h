#pragma once

// The "Filters" button of list screens: it shows how many filters are in force and opens a panel
// in which the user edits a working copy of the filter values, then applies or clears them. The
// bar talks to no server. Connected to a list state (the usual way, and what EntityListView does
// by itself for a state with filter fields), its fields and values are the state's and applying
// reloads page 1; on its own it hands the applied values to a callback.

#include "widgets/list/list_filters.h"

#include <QCoroTask>
#include <QPointer>
#include <QPushButton>

#include <functional>

namespace orvo {

class Badge;
class EntityListState;
class FilterPanel;

class FilterBar : public QPushButton {
    Q_OBJECT
public:
    using ApplyFn = std::function<void(const FilterValues& applied)>;

    // The filters of `state`: its fields, its values in force, and its reload on apply.
    explicit FilterBar(EntityListState* state, QWidget* parent = nullptr);
    // Filters of a screen without a list state: `onApply` receives the applied values.
    FilterBar(QList<FilterFieldDef> fields, ApplyFn onApply, FilterValues initial = {}, QWidget* parent = nullptr);
    ~FilterBar() override;

    const QList<FilterFieldDef>& fields() const { return m_fields; }
    // The applied values.
    const FilterValues& values() const { return m_values; }
    int activeCount() const { return activeFilterCount(m_fields, m_values); }
    // The count shown beside the button's label; hidden at 0.
    Badge* badge() const { return m_badge; }

    // Opens the panel over the window (without waiting for it).
    void openPanel();
    // The open panel, or nullptr.
    FilterPanel* panel() const;
    bool isPanelOpen() const { return m_panelOpen; }
    // Compact (a narrow window), the button shows its icon and count only; its name stays its tool
    // tip and accessible name.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    // The width the button takes with its name shown.
    int labelledWidth() const;

private:
    void setUp();
    // Takes the fields and values of the connected state.
    void follow();
    [[nodiscard]] QCoro::Task<> runPanel();
    void apply(const FilterValues& working);
    void relabel();
    void updateBadge();

    QPointer<EntityListState> m_state;
    QList<FilterFieldDef> m_fields;
    ApplyFn m_onApply;
    FilterValues m_values;
    Badge* m_badge = nullptr;
    QPointer<FilterPanel> m_panel;
    bool m_panelOpen = false;
    bool m_compact = false;
};

}  // namespace orvo
