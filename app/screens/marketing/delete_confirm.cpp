#include "screens/marketing/delete_confirm.h"

#include "i18n/i18n.h"
#include "widgets/dialogs/app_dialog.h"

namespace orvo {

QCoro::Task<bool> askToDelete(QWidget* context, QString name)
{
    ConfirmOptions options;
    options.title = i18n::tr(QStringLiteral("common.deleteQuestion"));  // "Delete?" with each language's own mark
    options.type = ConfirmType::danger;
    QCoro::Task<bool> ask = showAppConfirm(context, std::move(name), i18n::tr(QStringLiteral("common.delete")),
                                           i18n::tr(QStringLiteral("common.cancel")), options);
    co_return co_await std::move(ask);
}

}  // namespace orvo
