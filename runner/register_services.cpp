/*
 * Creates the Linux implementation of each platform service and hands its ownership to
 * platform::Registry. The file dialogs and the window manager work on the main window passed in;
 * the other services are made without it.
 */
#include "register_services.h"

#include "linux/autostart_xdg.h"
#include "linux/file_dialogs_qt.h"
#include "linux/notifications_dbus.h"
#include "linux/preferences_qsettings.h"
#include "linux/secure_store_keychain.h"
#include "linux/simple_services.h"
#include "linux/tray_qt.h"
#include "linux/window_manager_linux.h"
#include "main_window.h"
#include "platform/platform.h"

namespace orvo::runner {

void registerPlatformServices(MainWindow* window)
{
    using platform::Registry;
    Registry::registerFileDialogs(std::make_unique<QtFileDialogs>(window));
    Registry::registerNotifications(std::make_unique<DBusNotificationService>());
    Registry::registerPackageInfo(std::make_unique<QtPackageInfo>());
    Registry::registerClipboardImages(std::make_unique<QtClipboardImages>());
    Registry::registerScreenInfo(std::make_unique<QtScreenInfo>());
    Registry::registerPreferences(std::make_unique<QSettingsPreferenceStore>());
    Registry::registerTray(std::make_unique<QtTrayService>());
    // The manager's destructor deletes the window, so the window must come from new and the caller
    // must not delete it after this.
    Registry::registerWindowManager(std::make_unique<LinuxWindowManager>(window));
    Registry::registerSecureStore(std::make_unique<KeychainSecureStore>());
    Registry::registerLaunchAtLogin(std::make_unique<XdgAutostart>());
    Registry::registerClipboardText(std::make_unique<QtClipboardText>());
}

}  // namespace orvo::runner
