#pragma once

#include "platform/clipboard_images.h"
#include "platform/clipboard_text.h"
#include "platform/file_dialogs.h"
#include "platform/launch_at_login.h"
#include "platform/notification_service.h"
#include "platform/package_info.h"
#include "platform/preference_store.h"
#include "platform/screen_info.h"
#include "platform/secure_store.h"
#include "platform/tray_service.h"
#include "platform/window_manager.h"

#include <QList>

#include <memory>

namespace orvo::platform {

enum class Service {
    fileDialogs,
    notifications,
    packageInfo,
    clipboardImages,
    screenInfo,
    preferences,
    tray,
    windowManager,
    secureStore,
    launchAtLogin,
    clipboardText,
};

const char* serviceName(Service service);

// The services the host registered. The library reaches the system only through these.
// A service that was never registered answers nullptr, except the preference and secure
// stores, which fall back to stores kept in memory for the run.
class Registry {
public:
    static void registerFileDialogs(std::unique_ptr<FileDialogs> service);
    static void registerNotifications(std::unique_ptr<NotificationService> service);
    static void registerPackageInfo(std::unique_ptr<PackageInfo> service);
    static void registerClipboardImages(std::unique_ptr<ClipboardImages> service);
    static void registerScreenInfo(std::unique_ptr<ScreenInfo> service);
    static void registerPreferences(std::unique_ptr<PreferenceStore> service);
    static void registerTray(std::unique_ptr<TrayService> service);
    static void registerWindowManager(std::unique_ptr<WindowManager> service);
    static void registerSecureStore(std::unique_ptr<SecureStore> service);
    static void registerLaunchAtLogin(std::unique_ptr<LaunchAtLogin> service);
    static void registerClipboardText(std::unique_ptr<ClipboardText> service);

    static FileDialogs* fileDialogs();
    static NotificationService* notifications();
    static PackageInfo* packageInfo();
    static ClipboardImages* clipboardImages();
    static ScreenInfo* screenInfo();
    static PreferenceStore& preferences();
    static TrayService* tray();
    static WindowManager* windowManager();
    static SecureStore& secureStore();
    static LaunchAtLogin* launchAtLogin();
    static ClipboardText* clipboardText();

    // In the order the host registered them.
    static QList<Service> registrationOrder();

    // Drops every service (tests).
    static void reset();
};

}  // namespace orvo::platform
