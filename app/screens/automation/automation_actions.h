#pragma once

// The rule actions the rules list and the detail sheet both offer, with the same texts: each
// asks, calls, and tells through `prompts`; a failed call shows its text as a short message. They
// touch no screen, so they may outlive the one that started them.

#include "screens/automation/automation_ui.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <functional>

namespace orvo {

// PATCH the status; true when the server took it.
[[nodiscard]] QCoro::Task<bool> autSendStatus(AutPrompts prompts, qint64 id, QString status);

// Run now: a rule that is not active gets the refusal and nothing is sent; an active one is run
// after a confirmation and its summary shown. `running` hears true once confirmed and false when
// the call ended. True when the rule ran.
[[nodiscard]] QCoro::Task<bool> autRunNow(AutPrompts prompts, QJsonObject rule, std::function<void(bool)> running);

// Delete after a danger confirmation naming `what`; true when the rule is gone.
[[nodiscard]] QCoro::Task<bool> autDeleteRule(AutPrompts prompts, qint64 id, QString what);

}  // namespace orvo
