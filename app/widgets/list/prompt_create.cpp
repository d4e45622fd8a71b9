/*
 * Awaits the create call and reports its failure, or reloads the list after a success, checking
 * after each wait that the object concerned still exists.
 */
#include "widgets/list/prompt_create.h"

#include "api/call_failure.h"
#include "i18n/i18n.h"
#include "widgets/list/entity_list_state.h"

namespace orvo {

QCoro::Task<bool> createOrAlert(QCoro::Task<QJsonObject> call, AppPrompts prompts, QPointer<QObject> owner)
{
    QCoro::Task<std::optional<QString>> calling = callFailure(std::move(call));
    const std::optional<QString> failure = co_await std::move(calling);
    if (!failure)
        co_return true;
    // Without its owner the failure goes unshown, but the answer is still false.
    if (owner) {
        QCoro::Task<> telling = prompts.alert(i18n::tr(QStringLiteral("common.error")), *failure, ConfirmType::error);
        co_await std::move(telling);
    }
    co_return false;
}

QCoro::Task<> refreshAndSayDone(QPointer<EntityListState> list, AppPrompts prompts)
{
    if (!list)
        co_return;
    QCoro::Task<> refreshing = list->refresh();
    co_await std::move(refreshing);
    // The list may have been destroyed during the reload.
    if (list)
        prompts.toast(i18n::tr(QStringLiteral("act.done")));
}

}  // namespace orvo
