#pragma once

#include "utils/load_guard.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QTimer;

namespace orvo {

class AppState;
enum class AuthStatus;
namespace i18n {
class L10n;
}

// The desktop side of the program: tray icon and menu, close-to-tray, desktop notifications raised
// from polling the server while signed in, launch at login. One per process.
class DesktopIntegration : public QObject {
    Q_OBJECT
public:
    static DesktopIntegration& instance();
    static void resetForTesting();

    [[nodiscard]] QCoro::Task<> init(AppState& state, i18n::L10n& l10n);

    // A route key the shell should open (tray menu, notification clicks, notification links).
    std::optional<QString> pageRequest() const { return m_pageRequest; }
    void setPageRequest(std::optional<QString> route);
    // Unread notifications plus today's and tomorrow's unread scheduled actions; nothing while
    // signed out or before the first poll.
    std::optional<int> unreadNotifications() const { return m_unread; }
    bool notificationsEnabled() const { return m_notificationsEnabled; }

    // One polling pass now, unless one is running.
    void refreshNow();
    [[nodiscard]] QCoro::Task<> poll();

    [[nodiscard]] QCoro::Task<> showWindow();
    [[nodiscard]] QCoro::Task<> quit();
    [[nodiscard]] QCoro::Task<> setNotificationsEnabled(bool enabled);
    [[nodiscard]] QCoro::Task<> setLaunchAtStartup(bool enabled);
    [[nodiscard]] QCoro::Task<bool> isLaunchAtStartupEnabled();

    // Asked before the program ends (the tray's Quit, or a window close that does not go to the
    // tray); closing to the tray only hides the window and asks nothing. False keeps it running. A guard that asks first (unsaved edits) calls the retry once the window may close.
    using CloseGuard = std::function<bool(std::function<void()> retry)>;
    void setCloseGuard(CloseGuard guard) { m_closeGuard = std::move(guard); }

    bool isPolling() const;
    // A polling pass of the current session is under way.
    bool passRunning() const { return m_busy; }

    // Tests: the moment "now" and the polling period.
    void setClockForTesting(std::function<QDateTime()> now) { m_now = std::move(now); }
    void setPollIntervalForTesting(int ms) { m_pollIntervalMs = ms; }

Q_SIGNALS:
    void pageRequestChanged();
    void unreadNotificationsChanged();
    void notificationsEnabledChanged();

private:
    DesktopIntegration() = default;

    void onWindowClose();
    // The close guard's answer; `retry` runs again once it lets the window close.
    bool mayCloseWindow(std::function<void()> retry);
    void onTrayMenuItemClick(const QString& key);
    void onStateChanged();
    void rebuildTrayMenu();
    void startPolling();
    void stopPolling();
    void setUnread(std::optional<int> count);
    // A pass belongs to one polling session: a ticket gone stale (signed out meanwhile) applies
    // nothing it fetched.
    [[nodiscard]] QCoro::Task<> pollNotifications(LoadTicket session);
    [[nodiscard]] QCoro::Task<> pollTeamChat(LoadTicket session);
    bool shouldToast() const;
    void toast(const QString& route, const QString& title, const QString& body);
    void storeLastNotified(qint64 id);

    // Tests reset the signed-in state while this lives on; the guard then reads as signed out.
    QPointer<AppState> m_state;
    QTimer* m_timer = nullptr;
    LoadGuard m_session{this};  // a new polling session (sign-in) drops the passes of the last
    bool m_busy = false;
    bool m_quitting = false;
    std::optional<AuthStatus> m_lastStatus;
    qint64 m_lastNotifiedId = 0;
    bool m_baseline = false;
    std::optional<qint64> m_lastChatTotal;
    std::optional<QString> m_pageRequest;
    std::optional<int> m_unread;
    bool m_notificationsEnabled = true;
    int m_pollIntervalMs = 30000;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTime(); };
    CloseGuard m_closeGuard;
};

}  // namespace orvo
