#include "main.h"

#include "config/flavor.h"
#include "i18n/l10n.h"
#include "orvo_app.h"
#include "platform/platform.h"
#include "services/desktop_integration.h"
#include "state/app_state.h"
#include "utils/spawn.h"

#include <QLocale>
#include <QPointer>

namespace orvo {

namespace {
QPointer<OrvoApp>& root()
{
    static QPointer<OrvoApp> r;
    return r;
}
}  // namespace

OrvoApp* rootView() { return root().data(); }

QCoro::Task<> bootstrap()
{
    // The window first. Showing it is requested, not awaited: the spinner should be the first
    // thing the user sees while the rest of start-up goes on.
    if (auto* wm = platform::Registry::windowManager()) {
        platform::WindowOptions options;
        options.title = FlavorConfig::windowTitle();
        QPointer<platform::WindowManager> guard(wm);
        wm->waitUntilReadyToShow(options, [guard] {
            if (!guard)
                return;
            guard->show();
            guard->focus();
        });
    }

    // No date data yet: the sign-in form shows no dates, and a language's data load on its first
    // formatted date (a few milliseconds each, paid before the first frame otherwise).

    // The saved interface language.
    QCoro::Task<> initTask = i18n::L10n::instance().init();
    co_await std::move(initTask);

    // The signed-in state; its server work is never awaited here.
    AppState& state = AppState::instance();
    spawn(state.init());

    // Tray, close interception, notifications. A desktop without some of these services still
    // gets the program's window.
    try {
        QCoro::Task<> desktopInit = DesktopIntegration::instance().init(state, i18n::L10n::instance());
        co_await std::move(desktopInit);
    } catch (const std::exception& e) {
        qWarning("orvo: desktop integration unavailable: %s", e.what());
    }

    // Last the root view. The toolkit's own texts (pickers, tooltips) stay US English whatever
    // the interface language; all language switching is the program's own.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto* app = new OrvoApp(state);
    root() = app;
    if (auto* wm = platform::Registry::windowManager())
        wm->setContent(app);
    else
        app->show();
}

}  // namespace orvo
