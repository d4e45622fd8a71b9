// The program's own start-up, ended after the first frame that shows what the user waits for:
//   bench_startup_orvo          any first frame (the start-up spinner)
//   bench_startup_orvo login    the usable sign-in form
//   bench_startup_orvo shell    signed in with a saved session, the shell whose dashboard shows
//                               its data; the session and the server come from ORVO_BENCH_ORIGIN,
//                               ORVO_BENCH_TOKEN and ORVO_BENCH_REFRESH (bench/run-startup sets them)
#include "config/prefs.h"
#include "config/server_config.h"
#include "first_paint_probe.h"
#include "main_window.h"
#include "platform/platform.h"
#include "platform/secure_store.h"
#include "run_app.h"
#include "screens/home/dashboard_screen.h"
#include "screens/home/dashboard_state.h"

#include <cstring>

namespace {

bool showsSignInForm(QWidget* painted)
{
    return painted->objectName() == QLatin1String("signIn");
}

bool showsDashboardData(QWidget* painted)
{
    for (QWidget* w = painted; w; w = w->parentWidget()) {
        if (auto* dashboard = qobject_cast<orvo::DashboardScreen*>(w))
            return !dashboard->state()->loading();
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[])
{
    const char* mode = argc > 1 ? argv[1] : "";
    FirstPaintProbe::Ready ready;
    if (std::strcmp(mode, "login") == 0)
        ready = showsSignInForm;
    else if (std::strcmp(mode, "shell") == 0)
        ready = showsDashboardData;
    const bool savedSession = std::strcmp(mode, "shell") == 0;
    // A copy of the program the user runs must not make the measured one step aside.
    return orvo::runner::runApp(
        argc, argv,
        [ready, savedSession](orvo::runner::MainWindow* window) {
            if (savedSession) {
                orvo::config::setServerOriginForTesting(qEnvironmentVariable("ORVO_BENCH_ORIGIN"));
                auto store = std::make_unique<orvo::platform::MemorySecureStore>();
                auto* raw = store.get();
                orvo::platform::Registry::registerSecureStore(std::move(store));
                // Filled before the event loop runs, as a keyring answers at start.
                QCoro::waitFor(raw->write(QString::fromLatin1(orvo::prefkeys::token), qEnvironmentVariable("ORVO_BENCH_TOKEN")));
                QCoro::waitFor(raw->write(QString::fromLatin1(orvo::prefkeys::refreshToken), qEnvironmentVariable("ORVO_BENCH_REFRESH")));
            }
            new FirstPaintProbe(window, ready);
        },
        false);
}
