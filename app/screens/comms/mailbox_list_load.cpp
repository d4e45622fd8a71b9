/*
 * Runs one load of a mailbox list as a coroutine, from the loading flag to the rows or the failure
 * text. The guard's ticket decides after the wait whether the answer may still be written.
 */
#include "screens/comms/mailbox_list_load.h"

#include "api/api_exception.h"
#include "i18n/i18n.h"

namespace orvo {

QCoro::Task<> loadMailboxList(LoadGuard* guard, MailboxList* list, MailboxListCall call, std::function<void()> changed)
{
    const LoadTicket ticket = guard->begin();
    list->loading = true;
    list->error.reset();
    changed();
    std::optional<QList<QJsonObject>> rows;
    std::optional<QString> failure;
    try {
        QCoro::Task<std::optional<QList<QJsonObject>>> load = call();
        rows = co_await std::move(load);
    } catch (const ApiException& e) {
        failure = e.error();
    }
    // Comes before any use of `list`, which may be gone together with its owner. An overtaken load
    // leaves `loading` set, because the newer one clears it.
    if (!ticket)
        co_return;
    // An answer of another shape is a failed load, not an empty list.
    if (!rows && !failure)
        failure = i18n::tr(QStringLiteral("common.loadFailed"));
    // On a failure only the text changes: the earlier rows stay beside it.
    list->error = failure;
    if (rows)
        list->rows = std::move(*rows);
    list->loading = false;
    changed();
}

}  // namespace orvo
