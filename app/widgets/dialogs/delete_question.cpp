/*
 * Puts a confirmation in front of a removal: askToDelete() fills in a danger-styled
 * showAppConfirm(), and askThenDelete() runs the caller's removal only after a yes.
 */
#include "widgets/dialogs/delete_question.h"

#include "i18n/i18n.h"
#include "widgets/dialogs/app_dialog.h"

#include <QPointer>
#include <QWidget>

namespace orvo {

QCoro::Task<bool> askToDelete(QWidget* context, QString message, QString title)
{
    ConfirmOptions options;
    // "Delete?" with each language's own mark.
    options.title = title.isEmpty() ? i18n::tr(QStringLiteral("common.deleteQuestion")) : std::move(title);
    options.type = ConfirmType::danger;
    QCoro::Task<bool> ask = showAppConfirm(context, std::move(message), i18n::tr(QStringLiteral("common.delete")),
                                           i18n::tr(QStringLiteral("common.cancel")), options);
    co_return co_await std::move(ask);
}

QCoro::Task<> askThenDelete(QWidget* context, QString message, QString title, std::function<QCoro::Task<>()> remove)
{
    // The widget may be destroyed while the question is open; the guarded pointer then turns null,
    // and the removal is not started even after a yes.
    QPointer<QWidget> self(context);
    QCoro::Task<bool> ask = askToDelete(context, std::move(message), std::move(title));
    const bool confirmed = co_await std::move(ask);
    if (!self || !confirmed)
        co_return;
    QCoro::Task<> removing = remove();
    co_await std::move(removing);
}

}  // namespace orvo
