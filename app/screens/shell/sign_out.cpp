/*
 * Asks for confirmation in a dialog and, on yes, waits for the app state's logout to finish.
 */
#include "screens/shell/sign_out.h"

#include "i18n/i18n.h"
#include "state/app_state.h"
#include "widgets/dialogs/app_dialog.h"

#include <QPointer>
#include <QWidget>

namespace orvo {

QCoro::Task<> confirmSignOut(QWidget* context, AppState& app)
{
    // The app state may be destroyed while the question is open, which would leave the reference
    // dangling; the guarded pointer turns null then and the coroutine ends.
    const QPointer<AppState> alive(&app);
    const QString signOut = i18n::tr(QStringLiteral("settings.signOut"));
    ConfirmOptions options;
    options.title = signOut;
    options.type = ConfirmType::danger;
    QString message = i18n::tr(QStringLiteral("settings.signOutConfirm"));
    QString cancel = i18n::tr(QStringLiteral("common.cancel"));
    auto asked = showAppConfirm(context, std::move(message), signOut, std::move(cancel), options);
    const bool yes = co_await std::move(asked);
    if (!yes || !alive)
        co_return;
    QCoro::Task<> logoutTask = app.logout();
    co_await std::move(logoutTask);
}

}  // namespace orvo
