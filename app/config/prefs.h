#pragma once

#include <QString>

#include <optional>

namespace orvo {

// Every key the program keeps in the preference store, declared once with its type and default.
// Keys pass through FlavorConfig::storageKey, except the language, which is used as written.
// The two tokens are not here: they live in the secure store (ApiClient); the preference store
// only ever gives up old copies of them for migration.
namespace prefkeys {
inline constexpr auto baseUrl = "orvo_base_url";
inline constexpr auto token = "orvo_token";
inline constexpr auto refreshToken = "orvo_refresh_token";
inline constexpr auto themeName = "orvo_theme_name";
inline constexpr auto darkTheme = "orvo_dark_theme";
inline constexpr auto lang = "orvo_lang";
inline constexpr auto desktopNotifications = "orvo_desktop_notifications";
inline constexpr auto lastToastedNotificationId = "orvo_last_toasted_notification_id";
}  // namespace prefkeys

class Prefs {
public:
    Prefs() = delete;

    static void setBaseUrl(const QString& url);
    static QString baseUrl();

    // Absent when the user never chose a theme by name.
    static std::optional<QString> themeName();
    static void setThemeName(const QString& name);
    // The older form of the theme choice; false when absent.
    static bool darkTheme();

    static QString lang();  // "hy" when absent
    static void setLang(const QString& code);

    static bool desktopNotifications();  // true when absent
    static void setDesktopNotifications(bool enabled);

    // Absent means no polling pass has ever completed on this machine.
    static std::optional<qint64> lastToastedNotificationId();
    static void setLastToastedNotificationId(qint64 id);

    // Tokens an older build left in the preference store; ApiClient moves them to the secure
    // store and removes them here.
    static std::optional<QString> legacyToken(const char* key);
    static void removeLegacyToken(const char* key);
};

}  // namespace orvo
