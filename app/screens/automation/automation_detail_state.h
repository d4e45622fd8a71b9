#pragma once

// One automation rule in its detail sheet, without widgets: the rule, its runs and the fields a
// condition may use, loaded from the server; the states of the editors the sheet hosts (kept
// across reloads, so an unsaved edit survives them); and the header's actions. Of loads that
// overlap, only the newest of each kind is applied.

#include "screens/automation/automation_record.h"
#include "screens/automation/automation_ui.h"
#include "utils/load_guard.h"

#include "utils/flow_guard.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>

#include <optional>

namespace orvo {

class AutActionCardState;
class AutFieldMapperState;
class AutScheduleEditorState;

class AutomationDetailState : public QObject {
    Q_OBJECT
public:
    AutomationDetailState(qint64 automationId, AutPrompts prompts, QObject* parent = nullptr);

    qint64 automationId() const { return m_id; }
    // Absent until the first load succeeded.
    const std::optional<QJsonObject>& rule() const { return m_rule; }
    // The text of the last load's failure.
    const std::optional<QString>& loadError() const { return m_loadError; }
    const AutRuleRuns& runs() const { return m_runs; }
    // Absent until loaded; never loaded for a blank condition.
    const std::optional<AutAvailableFields>& fields() const { return m_fields; }
    // A run started here is under way.
    bool running() const { return m_running; }

    AutScheduleEditorState* schedule() const { return m_schedule; }
    AutFieldMapperState* mapper() const { return m_mapper; }
    // The card state of the action at `index`, made at first use and kept.
    AutActionCardState* actionCard(int index);

    // The rule, then (without waiting) its runs and, for a condition that is not blank, the fields.
    [[nodiscard]] QCoro::Task<> load();
    [[nodiscard]] QCoro::Task<> loadRuns();
    [[nodiscard]] QCoro::Task<> loadFields();

    // "paused" for an active rule, "active" for any other; the new status is kept, not reloaded.
    [[nodiscard]] QCoro::Task<> toggleStatus();
    // The flows of this rule's actions (the status change runs once until it is answered).
    FlowGuard* flows() { return &m_flows; }
    static QString toggleKey() { return FlowGuard::key(u"toggleStatus"); }
    // As on the list; afterwards only the runs are reloaded.
    [[nodiscard]] QCoro::Task<> runNow();
    // After the confirmation naming the rule (or "#" and its id); asks the sheet to close.
    [[nodiscard]] QCoro::Task<> remove();
    // An action card saved: the rule's new action list, put in place without a reload.
    void setActions(const QJsonArray& actions);

Q_SIGNALS:
    void changed();
    // The rule was deleted: the sheet closes.
    void closeRequested();

private:
    void applyRule(const QJsonObject& rule);

    qint64 m_id;
    AutPrompts m_prompts;
    std::optional<QJsonObject> m_rule;
    std::optional<QString> m_loadError;
    AutRuleRuns m_runs;
    std::optional<AutAvailableFields> m_fields;
    bool m_running = false;
    AutScheduleEditorState* m_schedule;
    AutFieldMapperState* m_mapper;
    QHash<int, AutActionCardState*> m_cards;
    FlowGuard m_flows;
    LoadGuard m_loads{this};
    LoadGuard m_runLoads{this};
    LoadGuard m_fieldLoads{this};
};

}  // namespace orvo
