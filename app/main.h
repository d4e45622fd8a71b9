#pragma once

#include <QCoroTask>

namespace orvo {

class OrvoApp;

// The start-up sequence: window, date data, translations, signed-in state, desktop integration,
// root view. Completes once the root view is in the window; never waits for the server.
[[nodiscard]] QCoro::Task<> bootstrap();

// The root view built by the last bootstrap (nullptr before it, or once the window is gone).
OrvoApp* rootView();

}  // namespace orvo
