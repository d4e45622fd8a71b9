#pragma once

#include "nav/page_table.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvo {

class AppState;
struct NavEntry;
namespace realtime {
class Clock;
class Timer;
}  // namespace realtime

// What the shell holds while the user is signed in: the page on show and the global search
// text, the sidebar's collapsed flag and opened groups, the team-chat unread count and the
// notice shown when the session lacks its bootstrap record or has ended. Created with the shell
// and released with it; start() begins the signed-in period, the destructor ends it.
class AppShellState : public QObject {
    Q_OBJECT
public:
    // Why the shell shows its one-line notice.
    enum class Notice {
        none,
        noBootstrap,   // signed in without a bootstrap record (the server was away or failed)
        sessionEnded,  // the server refused to renew the session, or a call found none held
    };

    // `clock` (tests) must outlive the state; the system clock by default.
    explicit AppShellState(AppState& app, QObject* parent = nullptr, realtime::Clock* clock = nullptr);
    // Stops following page requests and socket events and disconnects the team-chat socket.
    ~AppShellState() override;

    // Follows page requests of the desktop integration, connects the team-chat socket and counts
    // its unread messages once.
    void start();

    const QString& page() const { return m_page; }
    const std::optional<QString>& search() const { return m_search; }
    bool collapsed() const { return m_collapsed; }
    const QSet<QString>& expandedGroups() const { return m_expandedGroups; }
    int teamChatUnread() const { return m_teamChatUnread; }
    Notice notice() const { return m_notice; }
    // A reload of the bootstrap record for the notice is under way.
    bool isRetrying() const { return m_retrying; }

    // The screen for the page on show (built only by whoever calls create()).
    BuiltPage currentPage() const;
    // The route key the sidebar marks: the page on show when this user may open it, else none
    // (a key the page table does not know, or one refused, shows the dashboard unmarked).
    QString markedPage() const;
    // A group is drawn open when the user opened it or it holds the marked page.
    bool isExpanded(const NavEntry& group) const;

    // Asked before every change of page; false keeps the page (a pushed page refused to close).
    // A guard that asks first (unsaved edits) calls the retry it is given once it may be left.
    using LeaveGuard = std::function<bool(std::function<void()> retry)>;
    void setLeaveGuard(LeaveGuard guard) { m_leaveGuard = std::move(guard); }

    // Shows `routeKey` without search text.
    void open(const QString& routeKey);
    // Shows "contacts-all" filtered by the trimmed text; nothing for a blank text.
    void globalSearch(const QString& text);
    // The brand mark: reloads the bootstrap in the background, closes every group, shows "main".
    void home();
    void toggleCollapsed();
    void toggleGroup(const QString& labelKey);

    // The notice's actions: load the bootstrap again; sign in again without leaving the page (the
    // view opens the sign-in over it, see signInAgainAsked()). Signing out stays the title bar's
    // and the sidebar's.
    void retryBootstrap();
    void signInAgain();
    // The e-mail the sign-in again starts with: the signed-in user's; empty without a record.
    QString signInEmail() const;

    // Team chat: an event of the socket, the delayed recount, the recount itself.
    void onTeamChatEvent(const QString& name, const QJsonObject& payload);
    void scheduleTcRefresh();
    [[nodiscard]] QCoro::Task<> refreshTcUnread();

    // The snack-bar text for a "message:new" payload, or nothing when the message is the user's
    // own or team chat is the page on show.
    static std::optional<QString> newMessageText(const QJsonObject& payload, qint64 ownUserId, bool onTeamChat);

    static constexpr int kTcRefreshDelayMs = 600;

Q_SIGNALS:
    // The page, the search text, the collapsed flag or the opened groups changed.
    void changed();
    // A change of page was asked for and allowed (the view closes its drawer).
    void navigated();
    void teamChatUnreadChanged(int count);
    void noticeChanged();
    // Show the new-message snack bar with this text.
    void newMessage(const QString& text);
    // Open the sign-in over the page on show: the notice's button was pressed, or a change was
    // refused because the session has ended.
    void signInAgainAsked();

private:
    void onPageRequest();
    void onAppStateChanged();
    void onServerAnswered();
    void setNotice(Notice notice);
    bool mayLeave(std::function<void()> retry) const;
    [[nodiscard]] QCoro::Task<> reloadBootstrap();

    AppState& m_app;
    QString m_page = QStringLiteral("main");
    std::optional<QString> m_search;
    bool m_collapsed = false;
    QSet<QString> m_expandedGroups;
    int m_teamChatUnread = 0;
    Notice m_notice = Notice::none;
    bool m_retrying = false;
    bool m_started = false;
    LoadGuard m_unreadCalls{this};     // the latest team-chat unread request
    LoadGuard m_bootstrapRetry{this};  // the retry of the signed-in record
    std::unique_ptr<realtime::Timer> m_refreshTimer;
    LeaveGuard m_leaveGuard;
};

}  // namespace orvo
