#pragma once

// The notifications page without widgets: its rows (the user's notifications and the scheduled
// customer actions), how they are grouped by day and counted, and the changes the user makes.

#include "utils/flow_guard.h"
#include "utils/load_guard.h"

#include <QColor>
#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvo {

// One item of the page: a notification or a scheduled action. `isRead` and `status` change in
// place; the rest is as the server sent it.
struct NotifRow {
    enum class Kind { system, scheduled };

    Kind kind = Kind::system;
    qint64 notificationId = 0;
    qint64 actionId = 0;
    QString title;
    QString message;
    QString channel;
    std::optional<QDateTime> at;
    bool isRead = false;
    std::optional<QString> status;
    QString contactName;
    QString actionUrl;

    static NotifRow system(const QJsonObject& json);
    static NotifRow scheduled(const QJsonObject& json);

    bool isSystem() const { return kind == Kind::system; }
    bool isDone() const;
    // The same server item (kind and id), whatever its read state or status.
    bool sameItem(const NotifRow& other) const;
};

// One day of the page: its rows (indexes into the page's rows) in the page's order.
struct NotifGroup {
    QString key;  // "2025-03-05"
    bool isToday = false;
    QList<int> rows;
};

// "2025-03-05" of `moment` in local time.
QString notifDateKey(const QDateTime& moment);
// The rows with a time by local day: today first, then the other days latest first. Rows without
// a time are left out.
QList<NotifGroup> groupNotifRows(const QList<NotifRow>& rows, const QDateTime& now);
// Unread rows of both kinds, with or without a time.
int notifUnreadCount(const QList<NotifRow>& rows);
// What the title counts, by the rule of the shell's badge: unread notifications, plus unread
// scheduled actions from today's local midnight up to 48 hours later.
int notifBadgeCount(const QList<NotifRow>& rows, const QDateTime& now);

// The page key a notification link asks for: a leading "/" (and a "#" behind it) dropped, and
// the query cut off; nothing when no key is left.
std::optional<QString> routeOfActionUrl(const QString& actionUrl);

QColor notifStatusColour(const QString& status);
QString notifStatusLabel(const QString& status);
QString notifChannelIcon(const QString& channel);
// The channel as the detail dialog names it: its translation, else the raw value.
QString notifChannelText(const QString& channel);
// The statuses a scheduled action not yet done can be moved to, its own left out; none for
// notifications and finished actions.
QStringList notifStatusChoices(const NotifRow& row);

class NotificationsState : public QObject {
    Q_OBJECT
public:
    explicit NotificationsState(QObject* parent = nullptr);

    const QList<NotifRow>& rows() const { return m_rows; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    QDateTime now() const { return m_now(); }
    int unreadCount() const { return notifUnreadCount(m_rows); }
    int badgeCount() const { return notifBadgeCount(m_rows, m_now()); }

    // Loads the scheduled actions and the notifications side by side; never throws. Only the
    // latest load sets the rows.
    [[nodiscard]] QCoro::Task<> load();
    void reload();
    // Marks `row` read on screen at once, then tells the server and the desktop badge; nothing
    // at all for a row already read.
    void markRead(const NotifRow& row);
    // Tells the server, reloads, then refreshes the desktop badge; once until the reload is in.
    // Never throws.
    [[nodiscard]] QCoro::Task<> markAllRead();
    FlowGuard* flows() { return &m_flows; }
    static QString markAllKey() { return FlowGuard::key(u"markAllRead"); }
    // Takes a notification off the page at once; when the server refuses, the page reloads.
    [[nodiscard]] QCoro::Task<> dismiss(NotifRow row);
    // Shows `status` at once; a refusal puts the old status back and announces the server's text.
    [[nodiscard]] QCoro::Task<> setStatus(NotifRow row, QString status);
    // Asks the shell for the page of the row's link; false when the link names none.
    bool followLink(const NotifRow& row);

    void setClockForTesting(std::function<QDateTime()> now) { m_now = std::move(now); }

Q_SIGNALS:
    void changed();
    // A text for the snack bar.
    void message(const QString& text);

private:
    [[nodiscard]] QCoro::Task<> sendRead(NotifRow row);
    NotifRow* find(const NotifRow& row);

    QList<NotifRow> m_rows;
    bool m_loading = true;
    std::optional<QString> m_error;
    LoadGuard m_loads{this};
    FlowGuard m_flows;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTime(); };
};

}  // namespace orvo
