/*
 * Holds the host's services for the rest of the program. A register call moves an owned object
 * into its slot in one shared Services, and the getters lend a plain pointer or reference to it. A
 * borrowed pointer is valid until the same kind is registered again or reset() runs, so code that
 * keeps one must not use it past that point.
 */
#include "platform/platform.h"

namespace orvo::platform {

namespace {

struct Services {
    std::unique_ptr<FileDialogs> fileDialogs;
    std::unique_ptr<NotificationService> notifications;
    std::unique_ptr<PackageInfo> packageInfo;
    std::unique_ptr<ClipboardImages> clipboardImages;
    std::unique_ptr<ScreenInfo> screenInfo;
    std::unique_ptr<PreferenceStore> preferences;
    std::unique_ptr<TrayService> tray;
    std::unique_ptr<WindowManager> windowManager;
    std::unique_ptr<SecureStore> secureStore;
    std::unique_ptr<LaunchAtLogin> launchAtLogin;
    std::unique_ptr<ClipboardText> clipboardText;
    // Kinds that went through put(), the latest at the end; a memory store made on demand is not
    // listed.
    QList<Service> order;
};

// Created on the first call, so a registration made while other static objects are still being
// built finds it ready.
Services& services()
{
    static Services s;
    return s;
}

template <typename T>
void put(std::unique_ptr<T>& slot, std::unique_ptr<T> service, Service kind)
{
    // Assigning destroys the service that held the slot. Removing the kind before appending keeps
    // it listed once: tray, preferences, then tray again leaves preferences, tray.
    slot = std::move(service);
    services().order.removeAll(kind);
    services().order.append(kind);
}

}  // namespace

const char* serviceName(Service service)
{
    switch (service) {
    case Service::fileDialogs: return "file dialogs";
    case Service::notifications: return "desktop notifications";
    case Service::packageInfo: return "package information";
    case Service::clipboardImages: return "clipboard images";
    case Service::screenInfo: return "screen information";
    case Service::preferences: return "preference store";
    case Service::tray: return "tray";
    case Service::windowManager: return "window management";
    case Service::secureStore: return "secure credential store";
    case Service::launchAtLogin: return "launch at login";
    case Service::clipboardText: return "clipboard text";
    }
    // Reached for a value outside the enumerators, such as a cast integer. Without a default case,
    // compilers can warn when a new enumerator has no name here.
    return "?";
}

void Registry::registerFileDialogs(std::unique_ptr<FileDialogs> s) { put(services().fileDialogs, std::move(s), Service::fileDialogs); }
void Registry::registerNotifications(std::unique_ptr<NotificationService> s) { put(services().notifications, std::move(s), Service::notifications); }
void Registry::registerPackageInfo(std::unique_ptr<PackageInfo> s) { put(services().packageInfo, std::move(s), Service::packageInfo); }
void Registry::registerClipboardImages(std::unique_ptr<ClipboardImages> s) { put(services().clipboardImages, std::move(s), Service::clipboardImages); }
void Registry::registerScreenInfo(std::unique_ptr<ScreenInfo> s) { put(services().screenInfo, std::move(s), Service::screenInfo); }
void Registry::registerPreferences(std::unique_ptr<PreferenceStore> s) { put(services().preferences, std::move(s), Service::preferences); }
void Registry::registerTray(std::unique_ptr<TrayService> s) { put(services().tray, std::move(s), Service::tray); }
void Registry::registerWindowManager(std::unique_ptr<WindowManager> s) { put(services().windowManager, std::move(s), Service::windowManager); }
void Registry::registerSecureStore(std::unique_ptr<SecureStore> s) { put(services().secureStore, std::move(s), Service::secureStore); }
void Registry::registerLaunchAtLogin(std::unique_ptr<LaunchAtLogin> s) { put(services().launchAtLogin, std::move(s), Service::launchAtLogin); }
void Registry::registerClipboardText(std::unique_ptr<ClipboardText> s) { put(services().clipboardText, std::move(s), Service::clipboardText); }

FileDialogs* Registry::fileDialogs() { return services().fileDialogs.get(); }
NotificationService* Registry::notifications() { return services().notifications.get(); }
PackageInfo* Registry::packageInfo() { return services().packageInfo.get(); }
ClipboardImages* Registry::clipboardImages() { return services().clipboardImages.get(); }
ScreenInfo* Registry::screenInfo() { return services().screenInfo.get(); }
TrayService* Registry::tray() { return services().tray.get(); }
WindowManager* Registry::windowManager() { return services().windowManager.get(); }
LaunchAtLogin* Registry::launchAtLogin() { return services().launchAtLogin.get(); }
ClipboardText* Registry::clipboardText() { return services().clipboardText.get(); }

// The first call without a registered store puts a memory store in the slot, so later calls see
// the values set earlier. A store registered afterwards replaces it, and those values are not
// carried over.
PreferenceStore& Registry::preferences()
{
    auto& slot = services().preferences;
    if (!slot)
        slot = std::make_unique<MemoryPreferenceStore>();
    return *slot;
}

// Works like preferences(): credentials written to the fallback are lost once the slot is replaced
// or reset.
SecureStore& Registry::secureStore()
{
    auto& slot = services().secureStore;
    if (!slot)
        slot = std::make_unique<MemorySecureStore>();
    return *slot;
}

QList<Service> Registry::registrationOrder() { return services().order; }

void Registry::reset()
{
    // The window manager may own the root view, which may reach other services while it dies:
    // drop it first.
    services().windowManager.reset();
    // Destroys the remaining services and clears the order list; the next preferences() or
    // secureStore() call starts with an empty memory store.
    services() = Services{};
}

}  // namespace orvo::platform
