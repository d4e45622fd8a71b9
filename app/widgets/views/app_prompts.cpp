/*
 * Binds the three prompt functions to one widget through a guarded pointer, so a state object may
 * keep them longer than the widget lives. Confirm and alert each start a coroutine that checks the
 * pointer, then awaits the app's dialog; the toast runs straight through and looks up the snack
 * bar host at each call.
 */
#include "widgets/views/app_prompts.h"

#include "i18n/i18n.h"
#include "widgets/views/snack_bar.h"

#include <QPointer>
#include <QWidget>

namespace orvo {

namespace {

[[nodiscard]] QCoro::Task<bool> confirmOver(QPointer<QWidget> context, QString title, QString message,
                                            QString confirmLabel, ConfirmType type)
{
    if (!context)
        co_return false;
    ConfirmOptions options;
    options.title = title;
    options.type = type;
    QCoro::Task<bool> asking =
        showAppConfirm(context.data(), message, confirmLabel, i18n::tr(QStringLiteral("common.cancel")), options);
    co_return co_await std::move(asking);
}

[[nodiscard]] QCoro::Task<> alertOver(QPointer<QWidget> context, QString title, QString message, ConfirmType type)
{
    if (!context)
        co_return;
    AlertOptions options;
    options.title = title;
    options.type = type;
    QCoro::Task<> showing = showAppAlert(context.data(), message, options);
    co_await std::move(showing);
}

}  // namespace

AppPrompts appPrompts(QWidget* context)
{
    QPointer<QWidget> guarded(context);
    AppPrompts prompts;
    // The lambda forwards to a free coroutine that takes its arguments by value, so they live in
    // the coroutine's frame. Were the lambda itself a coroutine, its capture would dangle if the
    // prompts were destroyed while the dialog is open.
    prompts.confirm = [guarded](QString title, QString message, QString confirmLabel, ConfirmType type) {
        return confirmOver(guarded, std::move(title), std::move(message), std::move(confirmLabel), type);
    };
    prompts.alert = [guarded](QString title, QString message, ConfirmType type) {
        return alertOver(guarded, std::move(title), std::move(message), type);
    };
    prompts.toast = [guarded](QString text) {
        if (guarded && guarded->isVisible())
            if (SnackBarHost* host = SnackBarHost::of(guarded.data()))
                host->showMessage(text);
    };
    return prompts;
}

}  // namespace orvo
