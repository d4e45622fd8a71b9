#pragma once

namespace orvo::runner {

class MainWindow;

// Registers every platform service with the library, in the fixed order the library expects:
// file dialogs, desktop notifications, package information, clipboard images, screen
// information, preference store, tray, window management; then the services this desktop adds:
// the secure credential store, launch at login and the clipboard's text.
void registerPlatformServices(MainWindow* window);

}  // namespace orvo::runner
