/*
 * Loads one rule and what belongs to it, feeds the states of its editors and carries out the
 * header's actions. load() fetches the rule, applyRule() hands it to the schedule, the mapper and
 * the action cards, and only then the runs and fields are fetched by tasks of their own. Tickets
 * taken before a request and tested after it drop answers that a newer load has overtaken.
 * Listeners learn of every result through `changed`.
 */
#include "screens/automation/automation_detail_state.h"

#include "api/api_exception.h"
#include "models/json_readers.h"
#include "screens/automation/action_card_state.h"
#include "screens/automation/automation_actions.h"
#include "screens/automation/automation_api.h"
#include "screens/automation/field_mapper_state.h"
#include "screens/automation/schedule_editor_state.h"
#include "utils/spawn.h"

#include <QPointer>

namespace orvo {

AutomationDetailState::AutomationDetailState(qint64 automationId, AutPrompts prompts, QObject* parent)
    : QObject(parent),
      m_id(automationId),
      m_prompts(std::move(prompts)),
      m_schedule(new AutScheduleEditorState(this)),
      m_mapper(new AutFieldMapperState(this))
{
    // A saved edit changes more than the editor shows (the next run, the condition's text).
    connect(m_schedule, &AutScheduleEditorState::saved, this, [this] { spawn(load()); });
    connect(m_mapper, &AutFieldMapperState::saved, this, [this] { spawn(load()); });
}

// A card state is a child of this object and is not removed from the hash, so an action that
// disappears from the rule leaves its state behind under its index.
AutActionCardState* AutomationDetailState::actionCard(int index)
{
    if (AutActionCardState* known = m_cards.value(index))
        return known;
    auto* card = new AutActionCardState(this);
    connect(card, &AutActionCardState::actionsSaved, this, &AutomationDetailState::setActions);
    connect(card, &AutActionCardState::ruleStale, this, [this] { spawn(load()); });
    m_cards.insert(index, card);
    return card;
}

// setActions() passes `m_rule` itself, for which the first assignment changes nothing.
void AutomationDetailState::applyRule(const QJsonObject& rule)
{
    m_rule = rule;
    m_schedule->setRule(rule);
    m_mapper->setRule(m_id, autConditionSql(rule));
    for (const AutIndexedAction& action : autActions(rule))
        actionCard(action.index)->setAction(m_id, action.index, action.action);
}

QCoro::Task<> AutomationDetailState::load()
{
    const LoadTicket ticket = m_loads.begin();
    std::optional<QJsonObject> rule;
    std::optional<QString> failure;
    try {
        QCoro::Task<QJsonObject> call = automation_api::getRule(m_id);
        rule = (co_await std::move(call)).value(QStringLiteral("data")).toObject();
    } catch (const ApiException& e) {
        failure = e.error();
    }
    // Tested before the failure, so an overtaken request cannot put up its error either.
    if (!ticket)
        co_return;
    if (failure) {
        // The old rule is kept beside the error, and the next success clears the error.
        m_loadError = failure;
        Q_EMIT changed();
        co_return;
    }
    m_loadError.reset();
    // Comes before the signal, so that listeners find the editors' states already holding the new
    // rule.
    applyRule(*rule);
    Q_EMIT changed();
    spawn(loadRuns());
    if (!autConditionSql(*rule).trimmed().isEmpty())
        spawn(loadFields());
}

QCoro::Task<> AutomationDetailState::loadRuns()
{
    const LoadTicket ticket = m_runLoads.begin();
    QCoro::Task<automation_api::SaveOutcome> call = automation_api::attempt(automation_api::ruleRuns(m_id));
    const automation_api::SaveOutcome outcome = co_await std::move(call);
    // A failure here is not reported: the runs shown so far stay, and the rule remains usable.
    if (!ticket || outcome.failure)
        co_return;
    m_runs = AutRuleRuns::fromEnvelope(outcome.answer);
    Q_EMIT changed();
}

QCoro::Task<> AutomationDetailState::loadFields()
{
    const LoadTicket ticket = m_fieldLoads.begin();
    QCoro::Task<automation_api::SaveOutcome> call = automation_api::attempt(automation_api::availableFields());
    const automation_api::SaveOutcome outcome = co_await std::move(call);
    if (!ticket || outcome.failure)
        co_return;
    m_fields = AutAvailableFields::fromData(outcome.answer.value(QStringLiteral("data")));
    // The mapper gets the fields first, because the sheet may create its widget in answer to the
    // signal.
    m_mapper->setFields(*m_fields);
    Q_EMIT changed();
}

QCoro::Task<> AutomationDetailState::toggleStatus()
{
    if (!m_rule)
        co_return;
    // While one status change is unanswered, a second call gets no ticket and ends here.
    const FlowTicket flow = m_flows.begin(toggleKey());
    if (!flow)
        co_return;
    QPointer<AutomationDetailState> self(this);
    const QString status = autToggledStatus(autRuleStatus(*m_rule));
    QCoro::Task<bool> sending = autSendStatus(m_prompts, m_id, status);
    if (!co_await std::move(sending) || !self || !m_rule)
        co_return;
    // Changes the rule as it is now, since a load may have replaced it during the wait.
    m_rule->insert(QStringLiteral("status"), status);
    Q_EMIT changed();
}

QCoro::Task<> AutomationDetailState::runNow()
{
    if (!m_rule || m_running)
        co_return;
    QPointer<AutomationDetailState> self(this);
    // The callback can outlive this object, so it holds a QPointer and tests it at each call.
    QCoro::Task<bool> running = autRunNow(m_prompts, *m_rule, [self](bool on) {
        if (!self)
            return;
        self->m_running = on;
        Q_EMIT self->changed();
    });
    if (!co_await std::move(running) || !self)
        co_return;
    QCoro::Task<> reloading = loadRuns();
    co_await std::move(reloading);
}

QCoro::Task<> AutomationDetailState::remove()
{
    if (!m_rule)
        co_return;
    QPointer<AutomationDetailState> self(this);
    const QString name = asString(m_rule->value(QStringLiteral("name")));
    // A rule with id 42 and no name is called "#42" in the question.
    const QString what = name.isEmpty() ? QStringLiteral("#") + QString::number(m_id) : name;
    QCoro::Task<bool> deleting = autDeleteRule(m_prompts, m_id, what);
    if (co_await std::move(deleting) && self)
        Q_EMIT closeRequested();
}

void AutomationDetailState::setActions(const QJsonArray& actions)
{
    if (!m_rule)
        return;
    m_rule->insert(QStringLiteral("actions"), actions);
    // The saved list replaces the whole array, so each card is given its action again, not just
    // the one that was saved.
    applyRule(*m_rule);
    Q_EMIT changed();
}

}  // namespace orvo
