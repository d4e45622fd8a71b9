#pragma once

// How a state object speaks to the user without holding a widget: confirmations, alerts and
// short messages. A screen hands its state appPrompts(this); a test hands in functions that record
// what was said and answer confirmations, so the state's logic runs without dialogs.

#include "widgets/dialogs/app_dialog.h"

#include <QCoroTask>
#include <QString>

#include <functional>

class QWidget;

namespace orvo {

struct AppPrompts {
    std::function<QCoro::Task<bool>(QString title, QString message, QString confirmLabel, ConfirmType type)> confirm;
    std::function<QCoro::Task<>(QString title, QString message, ConfirmType type)> alert;
    std::function<void(QString text)> toast;  // a short message that closes by itself
};

// The app's dialogs and snack bar over the window of `context` (the cancel button reads
// "common.cancel"); each does nothing once `context` is gone (a confirm then answers false), and a
// toast shows only while `context` is visible.
AppPrompts appPrompts(QWidget* context);

}  // namespace orvo
