#pragma once

#include <QObject>
#include <QString>

namespace orvo::platform {

// Desktop notifications with a click action.
class NotificationService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~NotificationService() override = default;

    // Prepares the service; false when the desktop has no notification service.
    virtual bool setup(const QString& appName) = 0;

    // Shows a notification. `tag` comes back through activated() when the user clicks it.
    // An empty body shows the title alone. Texts are plain (no markup).
    virtual bool show(const QString& tag, const QString& title, const QString& body) = 0;

Q_SIGNALS:
    void activated(const QString& tag);
};

}  // namespace orvo::platform
