/*
 * Puts the tray icon and its menu on Qt's system tray classes. The icon is made on first need by
 * ensureIcon(), and clicks go out as the base class's signals.
 */
#pragma once

#include "platform/tray_service.h"

#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace orvo::runner {

class QtTrayService final : public platform::TrayService {
    Q_OBJECT
public:
    QtTrayService();
    ~QtTrayService() override;

    bool isAvailable() const override;
    bool setIcon(const QString& resourcePath) override;
    bool setToolTip(const QString& text) override;
    bool setContextMenu(const QList<platform::TrayMenuItem>& items) override;
    void popUpContextMenu() override;
    void destroy() override;

private:
    QSystemTrayIcon* ensureIcon();

    std::unique_ptr<QSystemTrayIcon> m_icon;
    // Held here because a QSystemTrayIcon does not take ownership of its context menu.
    std::unique_ptr<QMenu> m_menu;
};

}  // namespace orvo::runner
