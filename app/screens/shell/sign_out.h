#pragma once

#include <QCoroTask>

class QWidget;

namespace orvo {

class AppState;

// Asks "Sign out of your account?" over the window of `context`; only on yes signs out (the
// server is told, the tokens are forgotten and the sign-in screen replaces the shell). Used by
// the sidebar's footer and the settings page.
[[nodiscard]] QCoro::Task<> confirmSignOut(QWidget* context, AppState& app);

}  // namespace orvo
