#pragma once

#include "platform/notification_service.h"

#include <QHash>

namespace orvo::runner {

// Desktop notifications through the freedesktop notification service on the session bus.
class DBusNotificationService final : public platform::NotificationService {
    Q_OBJECT
public:
    DBusNotificationService();

    bool setup(const QString& appName) override;
    bool show(const QString& tag, const QString& title, const QString& body) override;

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    QString m_appName;
    bool m_ready = false;
    bool m_bodyMarkup = false;
    QHash<uint, QString> m_tags;  // notification id -> tag
};

}  // namespace orvo::runner
