/*
 * Deletes a record and reloads its list, and joins a delete to the question before it and the
 * snack bar after it. A refusal travels as a returned text: deleteListRow makes it from an
 * ApiException and removeOrSay shows it. List and widget are held by QPointer because either may
 * be destroyed while a coroutine is suspended.
 */
#include "widgets/list/list_row_delete.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "widgets/dialogs/delete_question.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/views/snack_bar.h"

#include <QPointer>
#include <QWidget>

namespace orvo {

namespace {

// Awaits `remove`; its refusal shows in the snack bar over `context` while that still lives.
[[nodiscard]] QCoro::Task<> removeOrSay(QPointer<QWidget> context,
                                        std::function<QCoro::Task<std::optional<QString>>()> remove)
{
    QCoro::Task<std::optional<QString>> removing = remove();
    const std::optional<QString> refused = co_await std::move(removing);
    if (context && refused)
        showSnackBar(context, *refused);
}

}  // namespace

QCoro::Task<std::optional<QString>> deleteListRow(EntityListState* list, QString path)
{
    QPointer<EntityListState> alive(list);
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().del(path);
        co_await std::move(call);
    } catch (const ApiException& failure) {
        // Leaves before the reload. Exceptions of other types are not caught here and pass to
        // whoever awaits the task.
        co_return failure.error();
    }
    // The delete's press lasts until the list no longer shows the row.
    if (alive) {
        QCoro::Task<> reload = alive->refresh();
        co_await std::move(reload);
    }
    co_return std::nullopt;
}

QCoro::Task<> askThenDeleteOrSay(QWidget* context, QString message, QString title,
                                 std::function<QCoro::Task<std::optional<QString>>()> remove)
{
    QPointer<QWidget> self(context);
    // removeOrSay takes its arguments by value, so its coroutine keeps its own copies and does not
    // depend on this lambda's captures.
    return askThenDelete(context, std::move(message), std::move(title),
                         [self, remove = std::move(remove)] { return removeOrSay(self, remove); });
}

}  // namespace orvo
