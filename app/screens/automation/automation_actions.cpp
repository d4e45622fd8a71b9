/*
 * Runs the status change, the manual run and the deletion of a rule as coroutines that ask, call
 * the server and tell the user the outcome. Each wraps its server call in
 * automation_api::attempt(), so a failed call comes back as a text to toast and the result is
 * false. Parameters are taken by value and live in the coroutine's frame, which keeps them valid
 * across every wait even when the caller is gone.
 */
#include "screens/automation/automation_actions.h"

#include "api/api_exception.h"
#include "i18n/automation_table.h"
#include "i18n/i18n.h"
#include "screens/automation/automation_api.h"
#include "screens/automation/automation_record.h"

#include <optional>

namespace orvo {

QCoro::Task<bool> autSendStatus(AutPrompts prompts, qint64 id, QString status)
{
    QCoro::Task<automation_api::SaveOutcome> sending = automation_api::attempt(automation_api::setStatus(id, status));
    const automation_api::SaveOutcome outcome = co_await std::move(sending);
    if (outcome.failure) {
        prompts.toast(*outcome.failure);
        co_return false;
    }
    co_return true;
}

// False covers a refusal, a declined confirmation and a failed call. The check uses the copy of
// the rule passed in, so it judges the status the caller last had.
QCoro::Task<bool> autRunNow(AutPrompts prompts, QJsonObject rule, std::function<void(bool)> running)
{
    const QString title = i18n::auto2::tr2(QStringLiteral("a2.runTitle"));
    if (!autMayRunNow(rule)) {
        QCoro::Task<> refusing = prompts.alert(title, autRunRefusal(autRuleStatus(rule)), ConfirmType::warning);
        co_await std::move(refusing);
        co_return false;
    }
    QCoro::Task<bool> asking = prompts.confirm(title, i18n::auto2::tr2(QStringLiteral("a2.runConfirm")),
                                               i18n::tr(QStringLiteral("act.run")), ConfirmType::info);
    if (!co_await std::move(asking))
        co_return false;
    // `running` must hold a function, since it is called without a check. The refusal and the
    // declined question return before this point, so it never hears false without true.
    running(true);
    QCoro::Task<automation_api::SaveOutcome> calling = automation_api::attempt(automation_api::runNow(autRuleId(rule)));
    const automation_api::SaveOutcome outcome = co_await std::move(calling);
    // Comes before the outcome is looked at, so a failed call ends the busy state too, and the
    // state does not last while the summary waits to be closed.
    running(false);
    if (outcome.failure) {
        prompts.toast(*outcome.failure);
        co_return false;
    }
    QCoro::Task<> telling = prompts.alert(i18n::auto2::tr2(QStringLiteral("a2.runDone")),
                                          autRunSummary(AutRunNowResult::fromEnvelope(outcome.answer)), ConfirmType::success);
    co_await std::move(telling);
    co_return true;
}

// A declined question and a failed call both give false; only the failure shows a toast.
QCoro::Task<bool> autDeleteRule(AutPrompts prompts, qint64 id, QString what)
{
    const QString deleteLabel = i18n::tr(QStringLiteral("common.delete"));
    QCoro::Task<bool> asking = prompts.confirm(i18n::tr(QStringLiteral("common.deleteQuestion")), what, deleteLabel, ConfirmType::danger);
    if (!co_await std::move(asking))
        co_return false;
    QCoro::Task<automation_api::SaveOutcome> calling = automation_api::attempt(automation_api::deleteRule(id));
    const automation_api::SaveOutcome outcome = co_await std::move(calling);
    if (outcome.failure) {
        prompts.toast(*outcome.failure);
        co_return false;
    }
    co_return true;
}

}  // namespace orvo
