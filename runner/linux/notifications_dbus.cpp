/*
 * Sends notifications over D-Bus and reports a click as activated() with the caller's tag. setup()
 * subscribes to the server's signals and asks for its capabilities; show() sends the text and,
 * once the server answers with an id, files the tag under it in m_tags. The two slots look up or
 * drop that id when the server reports an action or a closing.
 */
#include "linux/notifications_dbus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>

namespace orvo::runner {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
}  // namespace

DBusNotificationService::DBusNotificationService() = default;

bool DBusNotificationService::setup(const QString& appName)
{
    m_appName = appName;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus m_ready stays false, and show() refuses every call.
    if (!bus.isConnected())
        return false;
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this, SLOT(onNotificationClosed(uint, uint)));

    // The capabilities decide whether the body is read as markup; the server may start later, so
    // a missing server is not final.
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
    // Blocks the calling thread for up to two seconds while waiting for the answer.
    const QDBusReply<QStringList> caps = bus.call(call, QDBus::Block, 2000);
    if (caps.isValid())
        m_bodyMarkup = caps.value().contains(QStringLiteral("body-markup"));
    else
        m_bodyMarkup = true;  // unknown: escaping is harmless where markup is not read
    // Set even when the server did not answer: setup() then returns false, yet show() still sends.
    m_ready = true;
    return caps.isValid();
}

bool DBusNotificationService::show(const QString& tag, const QString& title, const QString& body)
{
    if (!m_ready)
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Texts come from the server: the body is escaped where the daemon reads markup.
    const QString safeBody = m_bodyMarkup ? body.toHtmlEscaped() : body;
    // The argument types are part of the D-Bus signature, hence the explicit uint, int and uchar.
    // Zero asks for a new notification instead of replacing one, "default" is the action for a
    // click on the notification itself, and -1 leaves the timeout to the server.
    call << m_appName << uint(0) << QString() << title << safeBody
         << QStringList{QStringLiteral("default"), QStringLiteral("Open")}
         << QVariantMap{{QStringLiteral("urgency"), QVariant::fromValue<uchar>(1)}} << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    // The id is known only when the reply arrives, after show() has returned, so the tag is
    // captured by value. A failed call stores nothing.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, tag](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isValid())
            m_tags.insert(reply.value(), tag);
        w->deleteLater();
    });
    // True means the call was sent, not that the notification was shown.
    return true;
}

void DBusNotificationService::onActionInvoked(uint id, const QString& actionKey)
{
    Q_UNUSED(actionKey);
    // Ids not in m_tags, such as those of other programs' notifications, are ignored.
    const auto it = m_tags.constFind(id);
    if (it == m_tags.constEnd())
        return;
    // Copied before the erase, which invalidates the iterator. Erasing before the signal also
    // means a repeated action for the same id emits nothing.
    const QString tag = *it;
    m_tags.erase(it);
    Q_EMIT activated(tag);
}

void DBusNotificationService::onNotificationClosed(uint id, uint reason)
{
    Q_UNUSED(reason);
    // Keeps m_tags from growing with notifications that were never clicked; an id already removed
    // by a click is simply not found.
    m_tags.remove(id);
}

}  // namespace orvo::runner
