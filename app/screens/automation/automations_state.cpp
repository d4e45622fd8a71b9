/*
 * Carries out what the rules page offers. Each action awaits a call that asks, sends and reports
 * through m_prompts, and refreshes the list only if that call answers true. A QPointer taken
 * before the wait tells whether the state still exists afterwards. Creation is split in two:
 * create() answers the open sheet, and created() refreshes once it has closed.
 */
#include "screens/automation/automations_state.h"

#include "api/api_exception.h"
#include "i18n/automation_table.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/automation/automation_actions.h"
#include "screens/automation/automation_api.h"
#include "screens/automation/automation_record.h"
#include "widgets/list/prompt_create.h"

#include <QPointer>

namespace orvo {

namespace {

// The rules come as one unpaged list without a search; no sort field is set at first, only the
// descending order.
EntityListStateOptions listOptions()
{
    EntityListStateOptions options;
    options.endpoint = QStringLiteral("/automations");
    options.searchable = false;
    options.paginated = false;
    options.initialSort = std::nullopt;
    options.initialOrder = QStringLiteral("desc");
    return options;
}

}  // namespace

AutomationsState::AutomationsState(AutPrompts prompts, QObject* parent)
    : QObject(parent), m_prompts(std::move(prompts)), m_list(new EntityListState(listOptions(), this))
{
}

QCoro::Task<> AutomationsState::toggleStatus(QJsonObject row)
{
    // A second press on the row's icon while the change is under way would turn the rule back.
    const FlowTicket flow = m_flows.begin(FlowGuard::key(u"toggleStatus", autRuleId(row)));
    // The key includes the rule's id, so a change under way blocks the same rule but not the
    // others.
    if (!flow)
        co_return;
    QPointer<AutomationsState> self(this);
    QCoro::Task<bool> sending = autSendStatus(m_prompts, autRuleId(row), autToggledStatus(autRuleStatus(row)));
    if (!co_await std::move(sending) || !self)
        co_return;
    QCoro::Task<> refreshing = m_list->refresh();
    co_await std::move(refreshing);
}

QCoro::Task<> AutomationsState::run(QJsonObject row)
{
    // One run at a time for the whole list, whichever rule it belongs to.
    if (m_running) {
        m_prompts.toast(i18n::auto2::tr2(QStringLiteral("a2.running")));
        co_return;
    }
    QPointer<AutomationsState> self(this);
    const qint64 id = autRuleId(row);
    QCoro::Task<bool> running = autRunNow(m_prompts, row, [self, id](bool on) {
        if (!self)
            return;
        // Set before the signal, because the rows read runningId() while they redraw.
        self->m_running = on ? std::optional<qint64>(id) : std::nullopt;
        Q_EMIT self->runningChanged();
    });
    // A run that was refused, cancelled or failed answers false and leaves the list alone.
    if (!co_await std::move(running) || !self)
        co_return;
    QCoro::Task<> refreshing = m_list->refresh();
    co_await std::move(refreshing);
}

QCoro::Task<> AutomationsState::remove(QJsonObject row)
{
    QPointer<AutomationsState> self(this);
    QCoro::Task<bool> deleting = autDeleteRule(m_prompts, autRuleId(row), asString(row.value(QStringLiteral("name"))));
    if (!co_await std::move(deleting) || !self)
        co_return;
    QCoro::Task<> refreshing = m_list->refresh();
    co_await std::move(refreshing);
}

QCoro::Task<bool> AutomationsState::create(QString prompt)
{
    QCoro::Task<bool> creating = createOrAlert(automation_api::createFromPrompt(prompt), m_prompts, this);
    co_return co_await std::move(creating);
}

QCoro::Task<> AutomationsState::created()
{
    QCoro::Task<> telling = refreshAndSayDone(m_list, m_prompts);
    co_await std::move(telling);
}

}  // namespace orvo
