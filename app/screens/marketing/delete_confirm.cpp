/*
 * Asks before a deletion, runs it only after a yes, and reports a refusal if the context widget
 * still exists.
 */
#include "screens/marketing/delete_confirm.h"

#include "widgets/dialogs/delete_question.h"

#include <QPointer>
#include <QWidget>

namespace orvo {

QCoro::Task<> askThenRemove(QWidget* context, QString name, std::function<QCoro::Task<std::optional<QString>>()> remove,
                            std::function<void(const QString&)> report)
{
    QPointer<QWidget> self(context);
    QCoro::Task<bool> ask = askToDelete(context, std::move(name));
    const bool confirmed = co_await std::move(ask);
    if (!self || !confirmed)
        co_return;
    // Called only now, since creating the task may already start the deletion.
    QCoro::Task<std::optional<QString>> call = remove();
    const std::optional<QString> refusal = co_await std::move(call);
    if (self && refusal)
        report(*refusal);
}

}  // namespace orvo
