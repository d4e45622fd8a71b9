#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace orvo::platform {

struct TrayMenuItem {
    QString key;  // empty for a separator
    QString label;
    bool disabled = false;

    bool isSeparator() const { return key.isEmpty(); }
    friend bool operator==(const TrayMenuItem&, const TrayMenuItem&) = default;
};

class TrayService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TrayService() override = default;

    // Whether the desktop has somewhere to put a tray icon at all.
    virtual bool isAvailable() const = 0;

    virtual bool setIcon(const QString& resourcePath) = 0;
    virtual bool setToolTip(const QString& text) = 0;
    virtual bool setContextMenu(const QList<TrayMenuItem>& items) = 0;
    virtual void popUpContextMenu() = 0;
    virtual void destroy() = 0;

Q_SIGNALS:
    void leftMouseDown();
    void rightMouseDown();
    void menuItemClicked(const QString& key);
};

}  // namespace orvo::platform
