#include "run_app.h"

#include "main_global.h"
#include "main_window.h"
#include "platform/platform.h"
#include "register_services.h"
#include "services/desktop_integration.h"
#include "single_instance.h"
#include "utils/spawn.h"

#include <QApplication>

namespace orvo::runner {

int runApp(int argc, char* argv[], const std::function<void(MainWindow*)>& beforeLoop, bool singleInstance)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("ORVO"));
    QApplication::setApplicationName(QStringLiteral("ORVO"));
    QApplication::setApplicationDisplayName(QStringLiteral("ORVO"));
    QApplication::setDesktopFileName(QStringLiteral("orvo"));

    SingleInstance instance;
    if (singleInstance) {
        if (!instance.claim())
            return 0;
        QObject::connect(&instance, &SingleInstance::activationRequested, &app,
                         [] { spawn(DesktopIntegration::instance().showWindow()); });
    }
    // The library hides the window on close and closes it for good only on quit, so the last
    // window closing is the end of the program.
    QApplication::setQuitOnLastWindowClosed(true);

    // Owned by the window manager service from here on.
    auto* window = new MainWindow;
    registerPlatformServices(window);
    if (beforeLoop)
        beforeLoop(window);
    spawn(orvo::main());

    const int result = app.exec();
    // Services hold Qt objects: they go while the application object still exists.
    platform::Registry::reset();
    return result;
}

}  // namespace orvo::runner
