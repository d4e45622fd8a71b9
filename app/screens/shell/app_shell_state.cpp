#include "screens/shell/app_shell_state.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "nav/app_nav.h"
#include "services/desktop_integration.h"
#include "services/realtime.h"
#include "state/app_state.h"
#include "utils/clock.h"
#include "utils/spawn.h"

#include <QPointer>

namespace orvo {

namespace {

const QString& teamChatKey()
{
    static const QString key = QStringLiteral("team-chat");
    return key;
}

}  // namespace

AppShellState::AppShellState(AppState& app, QObject* parent, realtime::Clock* clock)
    : QObject(parent), m_app(app), m_refreshTimer((clock ? *clock : realtime::systemClock()).createTimer(QStringLiteral("tc-unread")))
{
    m_refreshTimer->onTimeout = [this] { spawn(refreshTcUnread()); };
}

AppShellState::~AppShellState()
{
    m_refreshTimer->stop();
    if (m_started)
        TeamChatSocket::instance().disconnect();
}

void AppShellState::start()
{
    if (m_started)
        return;
    m_started = true;
    auto& desktop = DesktopIntegration::instance();
    connect(&desktop, &DesktopIntegration::pageRequestChanged, this, &AppShellState::onPageRequest);
    connect(&m_app, &AppState::changed, this, &AppShellState::onAppStateChanged);
    connect(&ApiClient::instance(), &ApiClient::answered, this, &AppShellState::onServerAnswered);
    connect(&ApiClient::instance(), &ApiClient::tokenChanged, this, &AppShellState::onAppStateChanged);
    connect(&ApiClient::instance(), &ApiClient::sessionEnded, this, [this](bool change) {
        setNotice(Notice::sessionEnded);
        // A change refused (a save, a send) asks for the sign-in at once, over whatever form is
        // open, so that the user can send it again; a refused read only shows the notice.
        if (change)
            Q_EMIT signInAgainAsked();
    });

    auto& socket = TeamChatSocket::instance();
    // The chat link is no part of the first frame: it opens on the next turn of the event loop,
    // after the calls of the page on show have gone out (setting up its transport loads the
    // TLS back-ends, several milliseconds). A state gone by then opens nothing.
    QMetaObject::invokeMethod(
        this, [] { TeamChatSocket::instance().connect(); }, Qt::QueuedConnection);
    connect(&socket, &TeamChatSocket::events, this, &AppShellState::onTeamChatEvent);
    spawn(refreshTcUnread());

    if (!ApiClient::instance().hasSession())
        setNotice(Notice::sessionEnded);
    else if (!m_app.bootstrap())
        setNotice(Notice::noBootstrap);
    // A page asked for before the shell existed (a notification clicked while signed out).
    onPageRequest();
}

BuiltPage AppShellState::currentPage() const
{
    const auto& record = m_app.bootstrap();
    return buildPage(m_page, m_search, record ? &*record : nullptr);
}

QString AppShellState::markedPage() const
{
    const auto& record = m_app.bootstrap();
    return mayOpenRoute(m_page, record ? &*record : nullptr) ? m_page : QString();
}

bool AppShellState::isExpanded(const NavEntry& group) const
{
    if (!group.isGroup())
        return false;
    if (m_expandedGroups.contains(group.labelKey))
        return true;
    const QString marked = markedPage();
    return !marked.isEmpty() && group.containsPage(marked);
}

bool AppShellState::mayLeave(std::function<void()> retry) const
{
    return !m_leaveGuard || m_leaveGuard(std::move(retry));
}

void AppShellState::open(const QString& routeKey)
{
    const QPointer<AppShellState> self(this);
    if (!mayLeave([self, routeKey] {
            if (self)
                self->open(routeKey);
        }))
        return;
    m_page = routeKey;
    m_search.reset();
    Q_EMIT navigated();
    Q_EMIT changed();
}

void AppShellState::globalSearch(const QString& text)
{
    const QString trimmed = text.trimmed();
    const QPointer<AppShellState> self(this);
    if (trimmed.isEmpty() || !mayLeave([self, text] {
            if (self)
                self->globalSearch(text);
        }))
        return;
    m_page = QStringLiteral("contacts-all");
    m_search = trimmed;
    Q_EMIT navigated();
    Q_EMIT changed();
}

void AppShellState::home()
{
    const QPointer<AppShellState> self(this);
    if (!mayLeave([self] {
            if (self)
                self->home();
        }))
        return;
    spawn(m_app.refreshBootstrap());
    m_expandedGroups.clear();
    m_page = QStringLiteral("main");
    m_search.reset();
    Q_EMIT navigated();
    Q_EMIT changed();
}

void AppShellState::toggleCollapsed()
{
    m_collapsed = !m_collapsed;
    Q_EMIT changed();
}

void AppShellState::toggleGroup(const QString& labelKey)
{
    if (!m_expandedGroups.remove(labelKey))
        m_expandedGroups.insert(labelKey);
    Q_EMIT changed();
}

void AppShellState::onPageRequest()
{
    auto& desktop = DesktopIntegration::instance();
    const std::optional<QString> request = desktop.pageRequest();
    if (!request)
        return;
    desktop.setPageRequest(std::nullopt);
    open(*request);
}

void AppShellState::setNotice(Notice notice)
{
    if (m_notice == notice)
        return;
    m_notice = notice;
    Q_EMIT noticeChanged();
}

void AppShellState::onAppStateChanged()
{
    // Signed in again: the session is back, with its record.
    if (m_notice == Notice::sessionEnded && ApiClient::instance().hasSession())
        setNotice(m_app.bootstrap() ? Notice::none : Notice::noBootstrap);
    if (m_notice == Notice::noBootstrap && m_app.bootstrap())
        setNotice(Notice::none);
}

void AppShellState::onServerAnswered()
{
    // The server is back: the record the start could not load is worth another try.
    if (m_notice == Notice::noBootstrap && !m_retrying)
        retryBootstrap();
}

void AppShellState::retryBootstrap()
{
    if (m_retrying)
        return;
    spawn(reloadBootstrap());
}

QCoro::Task<> AppShellState::reloadBootstrap()
{
    const LoadTicket self = m_bootstrapRetry.current();
    m_retrying = true;
    QCoro::Task<> refreshBootstrapTask = m_app.refreshBootstrap();
    co_await std::move(refreshBootstrapTask);
    if (!self.ownerAlive())
        co_return;
    m_retrying = false;
    onAppStateChanged();
}

void AppShellState::signInAgain()
{
    Q_EMIT signInAgainAsked();
}

QString AppShellState::signInEmail() const
{
    const auto& record = m_app.bootstrap();
    return record ? record->user.email : QString();
}

QCoro::Task<> AppShellState::refreshTcUnread()
{
    const LoadTicket call = m_unreadCalls.begin();
    QJsonObject envelope;
    try {
        QCoro::Task<QJsonObject> envelopeCall = ApiClient::instance().get(QStringLiteral("/team-chat/unread-count"));
        envelope = co_await std::move(envelopeCall);
    } catch (const ApiException&) {
        // The badge keeps its last value until a later event brings a good answer.
        co_return;
    }
    if (!call)
        co_return;
    const int total = static_cast<int>(asInt(envelope.value(QStringLiteral("total"))));
    if (total == m_teamChatUnread)
        co_return;
    m_teamChatUnread = total;
    Q_EMIT teamChatUnreadChanged(total);
}

void AppShellState::scheduleTcRefresh()
{
    m_refreshTimer->start(kTcRefreshDelayMs);
}

void AppShellState::onTeamChatEvent(const QString& name, const QJsonObject& payload)
{
    static const QStringList recount = {QStringLiteral("message:read"), QStringLiteral("conversation:bump"),
                                        QStringLiteral("conversation:created"), QStringLiteral("conversation:left")};
    const bool isNew = name == QLatin1String("message:new");
    if (!isNew && !recount.contains(name))
        return;
    scheduleTcRefresh();
    if (!isNew)
        return;
    const auto& record = m_app.bootstrap();
    const qint64 ownId = record ? record->user.id : -1;
    if (const std::optional<QString> text = newMessageText(payload, ownId, m_page == teamChatKey()))
        Q_EMIT newMessage(*text);
}

std::optional<QString> AppShellState::newMessageText(const QJsonObject& payload, qint64 ownUserId, bool onTeamChat)
{
    const QJsonValue inner = payload.value(QStringLiteral("message"));
    const QJsonObject message = inner.isObject() ? inner.toObject() : payload;
    if (onTeamChat || asInt(message.value(QStringLiteral("sender_id"))) == ownUserId)
        return std::nullopt;
    QStringList parts;
    for (const char* field : {"first_name", "last_name"}) {
        const QString part = asString(message.value(QLatin1String(field)));
        if (!part.isEmpty())
            parts << part;
    }
    const QString name = parts.join(QLatin1Char(' '));
    const QString fallback = i18n::tr(QStringLiteral("tcg.newMessage"));
    if (name.isEmpty())
        return fallback;
    const QString body = asString(message.value(QStringLiteral("body")));
    return name + QStringLiteral(": ") + (body.isEmpty() ? fallback : body);
}

}  // namespace orvo
