#pragma once

// The execution log of every automation rule: the paged list of runs filtered by rule, run source
// and day, the totals of the same filters (loaded after every list load) and the rule choices of
// the filter (loaded once). AutomationRunsScreen draws it.

#include "screens/automation/automation_record.h"
#include "utils/load_guard.h"
#include "widgets/list/entity_list_state.h"

#include <QCoroTask>
#include <QDate>
#include <QObject>

#include <optional>

namespace orvo {

// A day as the log sends and shows it: "yyyy-MM-dd".
QString autDayText(const QDate& day);

class AutomationRunsState : public QObject {
    Q_OBJECT
public:
    explicit AutomationRunsState(QObject* parent = nullptr);

    EntityListState* list() const { return m_list; }
    const std::optional<QDate>& day() const { return m_day; }
    const AutRunTotals& totals() const { return m_totals; }
    const QList<ListFilter>& ruleOptions() const { return m_ruleOptions; }

    // The filters in force plus the chosen day: what the totals are asked for with, and what
    // the list adds its page to.
    QueryMap query() const;

    // The page is first shown: the rule choices are loaded (once).
    void start();
    // The rule choices: the first 100 rules by name. A failure leaves them as they are.
    [[nodiscard]] QCoro::Task<> loadAutomations();
    // The totals of query(); only the newest answer is shown, and a failure keeps the figures.
    [[nodiscard]] QCoro::Task<> loadStats();
    // A day (or none) into force, then page 1 of the list (and so the totals).
    [[nodiscard]] QCoro::Task<> setDay(std::optional<QDate> day);
    // The list's captions in the current language; the filter values stay.
    void relabel();

Q_SIGNALS:
    void dayChanged();
    void totalsChanged();

private:
    EntityListStateOptions listOptions();

    EntityListState* m_list;
    std::optional<QDate> m_day;
    AutRunTotals m_totals;
    QList<ListFilter> m_ruleOptions;
    bool m_started = false;
    LoadGuard m_stats{this};
    LoadGuard m_rules{this};
};

}  // namespace orvo
