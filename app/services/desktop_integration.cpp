/*
 * Ties the program to the desktop: the tray menu, hiding and closing the window, the start at
 * login, and the polling behind the unread badge and the toasts. init() wires up the platform
 * services that exist; from then on a sign-in starts the poll timer and any other status stops it.
 * A poll pass carries a ticket of its session and drops its results once that session has ended. A
 * clicked toast and the tray's notifications entry both set a page request and then bring the
 * window forward. Once quit() has set m_quitting, the menu is not rebuilt and polling does not
 * start again.
 */
#include "services/desktop_integration.h"

#include "api/api_client.h"
#include "config/prefs.h"
#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "models/notifications.h"
#include "platform/platform.h"
#include "state/app_state.h"
#include "utils/spawn.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace orvo {

namespace {

DesktopIntegration*& slot()
{
    static DesktopIntegration* s = nullptr;
    return s;
}

const QString kNotificationsRoute = QStringLiteral("notifications");
const QString kTeamChatRoute = QStringLiteral("team-chat");

// The read flag of a scheduled action: true, a non-zero number, or "1" / "true" in any case.
bool readsAsRead(const QJsonValue& v)
{
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() != 0;
    if (v.isString()) {
        const QString s = v.toString().toLower();
        return s == QLatin1String("1") || s == QLatin1String("true");
    }
    // Null, a missing field, a list or an object counts as unread, so such an action can still
    // enter the badge.
    return false;
}

}  // namespace

DesktopIntegration& DesktopIntegration::instance()
{
    if (!slot())
        slot() = new DesktopIntegration;
    return *slot();
}

void DesktopIntegration::resetForTesting()
{
    delete slot();
    slot() = nullptr;
}

QCoro::Task<> DesktopIntegration::init(AppState& state, i18n::L10n& l10n)
{
    m_state = &state;
    m_notificationsEnabled = Prefs::desktopNotifications();
    const std::optional<qint64> stored = Prefs::lastToastedNotificationId();
    m_lastNotifiedId = stored.value_or(0);
    // Keeps apart "nothing stored yet" and a stored id of 0, which m_lastNotifiedId alone could
    // not. Without a stored id the first pass only records where to start.
    m_baseline = stored.has_value();

    if (auto* notifier = platform::Registry::notifications()) {
        notifier->setup(QStringLiteral("ORVO"));
        connect(notifier, &platform::NotificationService::activated, this, [this](const QString& route) {
            setPageRequest(route);
            spawn(showWindow());
        });
    }
    if (auto* launch = platform::Registry::launchAtLogin())
        launch->setup(QStringLiteral("ORVO"), QCoreApplication::applicationFilePath());

    if (auto* wm = platform::Registry::windowManager()) {
        connect(wm, &platform::WindowManager::closeRequested, this, &DesktopIntegration::onWindowClose);
        // From here on a close request is decided in onWindowClose(), which reads this same
        // setting to choose between hiding and quitting.
        wm->setPreventClose(true);
    }

    if (auto* tray = platform::Registry::tray()) {
        connect(tray, &platform::TrayService::leftMouseDown, this, [this] { spawn(showWindow()); });
        connect(tray, &platform::TrayService::rightMouseDown, tray, &platform::TrayService::popUpContextMenu);
        connect(tray, &platform::TrayService::menuItemClicked, this, &DesktopIntegration::onTrayMenuItemClick);
        tray->setIcon(QStringLiteral(":/assets/icon/orvo_icon.png"));
        tray->setToolTip(QStringLiteral("ORVO"));
        rebuildTrayMenu();
    }

    // The menu's texts are translated at the moment it is built, so a change of language has to
    // build it again.
    connect(&l10n, &i18n::L10n::changed, this, &DesktopIntegration::rebuildTrayMenu);
    connect(&state, &AppState::changed, this, &DesktopIntegration::onStateChanged);
    // Run once by hand: when the user is already signed in, no further change need come, and
    // polling would not start.
    onStateChanged();
    co_return;
}

void DesktopIntegration::rebuildTrayMenu()
{
    auto* tray = platform::Registry::tray();
    if (!tray || m_quitting)
        return;
    // The keys are what onTrayMenuItemClick() compares with, so they stay untranslated; only the
    // visible texts go through i18n::tr().
    tray->setContextMenu({
        {QStringLiteral("open"), i18n::tr(QStringLiteral("tray.open")), false},
        {QStringLiteral("notifications"), i18n::tr(QStringLiteral("nav.notifications")), false},
        {QString(), QString(), true},
        {QStringLiteral("quit"), i18n::tr(QStringLiteral("tray.quit")), false},
    });
}

void DesktopIntegration::onTrayMenuItemClick(const QString& key)
{
    if (key == QLatin1String("open")) {
        spawn(showWindow());
    } else if (key == QLatin1String("notifications")) {
        setPageRequest(kNotificationsRoute);
        spawn(showWindow());
    } else if (key == QLatin1String("quit")) {
        // The question about unsaved edits is asked in the window: it is shown to be seen.
        if (!mayCloseWindow([this, key] { onTrayMenuItemClick(key); })) {
            spawn(showWindow());
            return;
        }
        spawn(quit());
    }
}

// True means the close may go ahead now, which is also the answer when no guard is set. Otherwise
// the guard decides and holds the callback for later; through the QPointer a late call does
// nothing once this object is deleted.
bool DesktopIntegration::mayCloseWindow(std::function<void()> retry)
{
    if (!m_closeGuard)
        return true;
    const QPointer<DesktopIntegration> self(this);
    return m_closeGuard([self, retry = std::move(retry)] {
        if (self)
            retry();
    });
}

void DesktopIntegration::onWindowClose()
{
    if (m_quitting)
        return;
    auto* wm = platform::Registry::windowManager();
    // Three outcomes: true puts the window away, false ends the program, and no value (no window
    // manager, or a state that cannot be read) leaves the request without effect.
    const std::optional<bool> toTray = wm ? wm->isPreventClose() : std::nullopt;
    if (!toTray)
        return;
    if (!*toTray) {
        // This close ends the program: what is typed and unsaved is asked about first.
        if (mayCloseWindow([this] { onWindowClose(); }))
            spawn(quit());
        return;
    }
    // Hiding the window loses nothing: the pages stay open as they are, nothing is asked.
    // Without a tray there would be no way back to a hidden window: keep it in the task bar.
    auto* tray = platform::Registry::tray();
    if (tray && tray->isAvailable())
        wm->hide();
    else
        wm->minimize();
}

QCoro::Task<> DesktopIntegration::showWindow()
{
    auto* wm = platform::Registry::windowManager();
    if (!wm)
        co_return;
    if (wm->isMinimized().value_or(false))
        wm->restore();
    wm->show();
    // On top and back again: raises the window above the others without keeping it there.
    wm->setAlwaysOnTop(true);
    wm->setAlwaysOnTop(false);
    wm->focus();
}

QCoro::Task<> DesktopIntegration::quit()
{
    // Raised before anything is torn down, so that a close request or a change of state arriving
    // meanwhile finds the flag and does nothing.
    m_quitting = true;
    stopPolling();
    if (auto* wm = platform::Registry::windowManager())
        wm->setPreventClose(false);
    if (auto* tray = platform::Registry::tray())
        tray->destroy();
    if (auto* wm = platform::Registry::windowManager())
        wm->destroy();
    co_return;
}

QCoro::Task<> DesktopIntegration::setNotificationsEnabled(bool enabled)
{
    if (m_notificationsEnabled != enabled) {
        m_notificationsEnabled = enabled;
        Q_EMIT notificationsEnabledChanged();
    }
    Prefs::setDesktopNotifications(enabled);
    co_return;
}

QCoro::Task<> DesktopIntegration::setLaunchAtStartup(bool enabled)
{
    if (auto* launch = platform::Registry::launchAtLogin())
        launch->setEnabled(enabled);  // a failure shows when the state is read again
    co_return;
}

QCoro::Task<bool> DesktopIntegration::isLaunchAtStartupEnabled()
{
    auto* launch = platform::Registry::launchAtLogin();
    // No service, or a state that cannot be read, counts as switched off.
    co_return launch ? launch->isEnabled().value_or(false) : false;
}

void DesktopIntegration::setPageRequest(std::optional<QString> route)
{
    // Asking for the same route twice emits nothing the second time. Whoever handles a request has
    // to reset it to no value before the same page can be requested again.
    if (m_pageRequest == route)
        return;
    m_pageRequest = std::move(route);
    Q_EMIT pageRequestChanged();
}

void DesktopIntegration::setUnread(std::optional<int> count)
{
    // No value and 0 are different: stopPolling() sets no value when there is no session to count
    // for, while 0 is a count that was read.
    if (m_unread == count)
        return;
    m_unread = count;
    Q_EMIT unreadNotificationsChanged();
}

void DesktopIntegration::onStateChanged()
{
    if (!m_state)
        return;
    const AuthStatus status = m_state->status();
    // AppState::changed can come without a new status. Only a status that differs from the last
    // one goes on to start or stop the polling.
    if (m_lastStatus == status)
        return;
    m_lastStatus = status;
    if (status == AuthStatus::signedIn)
        startPolling();
    else
        stopPolling();
}

bool DesktopIntegration::isPolling() const
{
    return m_timer != nullptr;
}

void DesktopIntegration::startPolling()
{
    // The timer's existence is the polling flag, the same one isPolling() reads, so a second start
    // cannot create a second timer.
    if (m_timer || m_quitting)
        return;
    m_timer = new QTimer(this);
    m_timer->setInterval(m_pollIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &DesktopIntegration::refreshNow);
    m_timer->start();
    // A QTimer first fires after a full interval; this call fills the badge right after the
    // sign-in.
    refreshNow();
}

void DesktopIntegration::stopPolling()
{
    delete m_timer;
    m_timer = nullptr;
    // A pass still on its way belongs to the session that ended: it must not set the badge or
    // the last notified id of the next one.
    m_session.invalidate();
    // The pass that was cut off leaves the flag alone, as its ticket no longer holds. Without this
    // line the next session's passes would all be turned away as busy.
    m_busy = false;
    // Forgotten so that the next session's first total is not compared with this one's and
    // announced as new messages.
    m_lastChatTotal.reset();
    setUnread(std::nullopt);
}

void DesktopIntegration::refreshNow()
{
    spawn(poll());
}

QCoro::Task<> DesktopIntegration::poll()
{
    // A tick that falls into a slow pass is dropped, not queued, so passes never overlap within a
    // session.
    if (m_busy || !m_state || m_state->status() != AuthStatus::signedIn)
        co_return;
    // Takes part in the running session and does not begin a new one; stopPolling() is what ends
    // it.
    const LoadTicket session = m_session.current();
    m_busy = true;
    try {
        QCoro::Task<> pollNotificationsTask = pollNotifications(session);
        co_await std::move(pollNotificationsTask);
    } catch (const std::exception&) {
        // The badge keeps its last value; the next pass tries again.
    }
    // m_busy is left as it is here: it may already belong to a pass of the next session.
    if (!session)
        co_return;
    // A try block of its own, so the chat is asked even when the notifications have failed.
    try {
        QCoro::Task<> pollTeamChatTask = pollTeamChat(session);
        co_await std::move(pollTeamChatTask);
    } catch (const std::exception&) {
    }
    if (session)
        m_busy = false;
}

QCoro::Task<> DesktopIntegration::pollNotifications(LoadTicket session)
{
    auto& api = ApiClient::instance();
    QueryMap query{{QStringLiteral("limit"), QStringLiteral("15")}};
    QCoro::Task<QJsonObject> envelopeCall = api.get(QStringLiteral("/notifications"), query);
    const QJsonObject envelope = co_await std::move(envelopeCall);
    if (!session)
        co_return;
    const QJsonValue data = envelope.value(QStringLiteral("data"));
    // A missing or null "data" reads as an empty list. Any other type is an error, which ends the
    // pass before the badge or the stored id changes.
    if (!data.isUndefined() && !data.isNull() && !data.isArray())
        throw JsonTypeError("notifications: \"data\" is not a list");
    QList<AppNotification> fetched;
    for (const QJsonValue& item : data.toArray())
        fetched.append(AppNotification::fromJson(item.toObject()));
    // The badge starts from the server's total and not from the fetched list, which is limited to
    // 15 entries.
    qint64 count = asInt(envelope.value(QStringLiteral("unread_count")));

    try {
        QueryMap scheduledQuery{{QStringLiteral("type"), QStringLiteral("scheduled_action")}};
        QCoro::Task<QJsonObject> scheduledCall = api.get(QStringLiteral("/customer-interactions/communications"), scheduledQuery);
        const QJsonObject scheduled = co_await std::move(scheduledCall);
        if (!session)
            co_return;
        // The span runs from midnight of the current day and excludes its end 48 hours later. On
        // March 5 it normally covers March 5 and 6, and an unread action from earlier that day
        // still counts although its time has passed.
        const QDateTime start(m_now().date(), QTime(0, 0));
        const QDateTime end = start.addSecs(48 * 3600);
        for (const QJsonValue& item : scheduled.value(QStringLiteral("data")).toArray()) {
            if (!item.isObject())
                continue;
            const QJsonObject action = item.toObject();
            if (readsAsRead(action.value(QStringLiteral("is_read"))))
                continue;
            const std::optional<QDateTime> at = asDate(action.value(QStringLiteral("scheduled_at")));
            if (at && *at >= start && *at < end)
                ++count;
        }
    } catch (const ApiException&) {
        // The badge then counts the notifications alone.
    }
    if (!session)
        co_return;
    // The sum is kept in 64 bits and brought into the range of int here; a negative total shows as
    // 0.
    setUnread(static_cast<int>(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max())));

    // Starts from the stored id, so an empty list or one with older entries never moves the mark
    // back.
    qint64 highest = m_lastNotifiedId;
    for (const auto& n : fetched)
        highest = std::max<qint64>(highest, n.id);

    if (!m_baseline) {
        // First pass ever on this machine: what is there now is not news.
        m_baseline = true;
        storeLastNotified(highest);
        co_return;
    }
    // With 40 stored and 39, 42 (read) and 43 (unread) fetched, only 43 is fresh and the mark
    // moves to 43.
    QList<AppNotification> fresh;
    for (const auto& n : fetched)
        if (n.id > m_lastNotifiedId && !n.isRead)
            fresh.append(n);
    // Toasts appear oldest first, whatever the order of the answer.
    std::sort(fresh.begin(), fresh.end(), [](const AppNotification& a, const AppNotification& b) { return a.id < b.id; });
    // Stored before shouldToast() is asked: what arrives while toasts are off or the window is in
    // use counts as seen and is not announced later.
    if (highest != m_lastNotifiedId)
        storeLastNotified(highest);

    if (fresh.isEmpty() || !shouldToast())
        co_return;
    // Up to three are shown one by one; from four on a single toast gives their number.
    if (fresh.size() <= 3) {
        for (const auto& n : fresh)
            toast(kNotificationsRoute, n.title, n.message.value_or(QString()));
    } else {
        toast(kNotificationsRoute, QStringLiteral("ORVO"),
              i18n::tr(QStringLiteral("notif.toastMany")).replace(QStringLiteral("{n}"), QString::number(fresh.size())));
    }
}

QCoro::Task<> DesktopIntegration::pollTeamChat(LoadTicket session)
{
    QCoro::Task<QJsonObject> envelopeCall = ApiClient::instance().get(QStringLiteral("/company/team-chat/unread-count"));
    const QJsonObject envelope = co_await std::move(envelopeCall);
    if (!session)
        co_return;
    const qint64 total = asInt(envelope.value(QStringLiteral("total")));
    const std::optional<qint64> previous = m_lastChatTotal;
    // Updated on every answer, toast or not. A rise from 2 to 6 announces 4, a fall from 6 to 1
    // only lowers the mark, and the first total of a session is just recorded.
    m_lastChatTotal = total;
    if (previous && total > *previous && shouldToast()) {
        toast(kTeamChatRoute, i18n::tr(QStringLiteral("nav.comms.team_chat")),
              i18n::trCount(QStringLiteral("notif.toastChat"), total - *previous));
    }
}

bool DesktopIntegration::shouldToast() const
{
    if (!m_notificationsEnabled)
        return false;
    auto* wm = platform::Registry::windowManager();
    if (!wm)
        return true;
    const auto visible = wm->isVisible();
    const auto minimized = wm->isMinimized();
    const auto focused = wm->isFocused();
    // When part of the window's state cannot be read, the toast is shown: one too many is better
    // than one missed.
    if (!visible || !minimized || !focused)
        return true;
    // Held back only while the window is visible, not minimized and focused, all three at once.
    return !(*visible && !*minimized && *focused);
}

void DesktopIntegration::toast(const QString& route, const QString& title, const QString& body)
{
    if (auto* notifier = platform::Registry::notifications())
        notifier->show(route, title, body);
}

void DesktopIntegration::storeLastNotified(qint64 id)
{
    // The field and the stored preference change together, so a restart goes on from the same id
    // and does not repeat old toasts.
    m_lastNotifiedId = id;
    Prefs::setLastToastedNotificationId(id);
}

}  // namespace orvo
