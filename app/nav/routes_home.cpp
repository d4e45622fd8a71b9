/*
 * Registers the dashboard and the personal pages.
 */
#include "nav/page_table.h"
#include "nav/routes.h"
#include "screens/home/dashboard_screen.h"
#include "screens/home/guide_screen.h"
#include "screens/home/notifications_screen.h"
#include "screens/home/settings_screen.h"

namespace orvo::routes {

void registerHome()
{
    // Keep this key registered: buildPage falls back to "main" for an unknown key or one the user
    // may not open.
    registerPage(QStringLiteral("main"), screenOf<DashboardScreen>());
    registerPage(QStringLiteral("notifications"), screenOf<NotificationsScreen>());
    registerPage(QStringLiteral("userguide"), screenOf<GuideScreen>());
    registerPage(QStringLiteral("settings"), screenOf<SettingsScreen>());
}

}  // namespace orvo::routes
