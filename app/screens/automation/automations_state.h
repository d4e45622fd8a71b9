#pragma once

// The automation rules page without widgets: the unpaged list of rules and what its rows and its
// header offer (activate/pause, run now, delete, create from a description). Every change ends in
// a refresh of the list; a failed call shows its text and leaves the list as it was.

#include "screens/automation/automation_ui.h"
#include "utils/flow_guard.h"
#include "widgets/list/entity_list_state.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>

#include <optional>

namespace orvo {

class AutomationsState : public QObject {
    Q_OBJECT
public:
    explicit AutomationsState(AutPrompts prompts, QObject* parent = nullptr);

    EntityListState* list() const { return m_list; }
    // A run started from the list is under way, of the rule with this id; a second one is not
    // started meanwhile (asking for one says so).
    bool running() const { return m_running.has_value(); }
    std::optional<qint64> runningId() const { return m_running; }

    // "paused" for an active rule, "active" for any other.
    [[nodiscard]] QCoro::Task<> toggleStatus(QJsonObject row);
    // An active rule: confirm, run, the summary, then the list. Any other: the refusal, nothing sent.
    [[nodiscard]] QCoro::Task<> run(QJsonObject row);
    [[nodiscard]] QCoro::Task<> remove(QJsonObject row);
    // The AI create sheet's callback: true once the server made the rule; a refusal is shown and
    // answers false, so the sheet keeps the prompt.
    [[nodiscard]] QCoro::Task<bool> create(QString prompt);
    // The sheet made a rule: the list again and "Done".
    [[nodiscard]] QCoro::Task<> created();

Q_SIGNALS:
    // A run started or ended: the rows show it.
    void runningChanged();

private:
    AutPrompts m_prompts;
    EntityListState* m_list;
    std::optional<qint64> m_running;
    FlowGuard m_flows;
};

}  // namespace orvo
