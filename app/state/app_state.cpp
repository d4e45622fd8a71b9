/*
 * Keeps the sign-in status, the user's bootstrap record and the theme in one shared object, and
 * signals their changes. The operations are coroutines: they await the server client, then update
 * the members and call announce(). Loads, sign-ins and sign-outs each take a ticket from one
 * guard, which tells a resumed coroutine whether the object still exists and whether a newer
 * operation has taken over the record.
 */
#include "state/app_state.h"

#include "api/api_client.h"
#include "config/prefs.h"
#include "theme/theme.h"

namespace orvo {

namespace {
AppState*& slot()
{
    static AppState* s = nullptr;
    return s;
}
}  // namespace

AppState& AppState::instance()
{
    if (!slot())
        slot() = new AppState;
    return *slot();
}

void AppState::resetForTesting()
{
    // Coroutines may still be waiting on the deleted object, which is why they test ownerAlive()
    // before touching members after a wait.
    delete slot();
    slot() = nullptr;
}

QString AppState::savedThemeName()
{
    const QString saved = Prefs::themeName().value_or(Prefs::darkTheme() ? QStringLiteral("dark") : QStringLiteral("light"));
    return themeByName(saved).name;
}

ApiClient& AppState::api() const
{
    return ApiClient::instance();
}

bool AppState::darkTheme() const
{
    return !themeByName(m_themeName).isLight;
}

QCoro::Task<> AppState::init()
{
    // Sign-in, sign-out and reloads take over the record from the load started here.
    const LoadTicket self = m_bootstrapGuard.begin();
    // The theme is applied before the first wait, so it does not depend on the server answering.
    m_themeName = savedThemeName();
    T::applyNamed(m_themeName);

    QCoro::Task<> initTask = api().init();
    co_await std::move(initTask);
    if (!self.ownerAlive())
        co_return;

    if (!api().hasSession()) {
        m_status = AuthStatus::signedOut;
        announce();
        co_return;
    }

    // C++ forbids co_await inside a catch handler, so the refusal is noted here and the session
    // cleared after the try block.
    bool refused = false;
    try {
        QCoro::Task<Bootstrap> recordCall = loadBootstrap();
        Bootstrap record = co_await std::move(recordCall);
        if (!self.ownerAlive())
            co_return;
        if (self)
            m_bootstrap = std::move(record);
    } catch (const ApiException& e) {
        // A 401 or 403 ends the session; another status, such as 500, keeps it.
        refused = e.status() == 401 || e.status() == 403;
    } catch (const std::exception&) {
        // An answer that is not a bootstrap record is treated like the server being away, so
        // start-up never hangs on the spinner.
    }
    // Needed again because an exception skips the test inside the try block.
    if (!self.ownerAlive())
        co_return;
    if (refused) {
        QCoro::Task<> clearSessionTask = api().clearSession();
        co_await std::move(clearSessionTask);
        if (!self.ownerAlive())
            co_return;
        m_status = AuthStatus::signedOut;
    } else {
        // Without a record (server away for a moment) the shell still opens; permissions answer
        // false until a later reload succeeds.
        m_status = AuthStatus::signedIn;
    }
    announce();
}

// Stores nothing itself: the caller decides whether the answer still counts. A missing "data"
// throws as well, and login() lets that through to its caller.
QCoro::Task<Bootstrap> AppState::loadBootstrap()
{
    QCoro::Task<QJsonObject> envelopeCall = api().get(QStringLiteral("/app/bootstrap"));
    const QJsonObject envelope = co_await std::move(envelopeCall);
    const QJsonValue data = envelope.value(QStringLiteral("data"));
    if (!data.isObject())
        throw JsonTypeError("bootstrap: \"data\" is not an object");
    co_return Bootstrap::fromJson(data.toObject());
}

QCoro::Task<> AppState::login(QString email, QString password)
{
    const LoadTicket self = m_bootstrapGuard.begin();
    QCoro::Task<QJsonObject> loginTask = api().login(email, password);
    co_await std::move(loginTask);
    if (!self.ownerAlive())
        co_return;
    QCoro::Task<Bootstrap> recordCall = loadBootstrap();
    Bootstrap record = co_await std::move(recordCall);
    if (!self.ownerAlive())
        co_return;
    // Record and status change together, with no wait between them, so listeners see a matching
    // pair.
    m_bootstrap = std::move(record);
    m_status = AuthStatus::signedIn;
    announce();
}

QCoro::Task<> AppState::logout()
{
    // A reload of the record still on its way must not bring it back after the sign-out.
    const LoadTicket self = m_bootstrapGuard.begin();
    QCoro::Task<> logoutTask = api().logout();
    co_await std::move(logoutTask);
    if (!self.ownerAlive())
        co_return;
    m_bootstrap.reset();
    m_status = AuthStatus::signedOut;
    announce();
}

QCoro::Task<> AppState::refreshBootstrap()
{
    const LoadTicket latest = m_bootstrapGuard.begin();
    try {
        QCoro::Task<Bootstrap> recordCall = loadBootstrap();
        Bootstrap record = co_await std::move(recordCall);
        // If reload B starts while A is waiting, A's ticket is no longer the latest and its answer
        // is dropped, even when it arrives last.
        if (!latest)
            co_return;
        m_bootstrap = std::move(record);
        announce();
    } catch (const std::exception&) {
        // The previous record stays.
    }
}

QCoro::Task<> AppState::setTheme(QString name)
{
    if (name == m_themeName)
        co_return;
    m_themeName = themeByName(name).name;
    // Applied before announce(), so that listeners of changed() already find the new theme in
    // force.
    T::applyNamed(m_themeName);
    announce();
    Prefs::setThemeName(m_themeName);
}

QCoro::Task<> AppState::setDarkTheme(bool dark)
{
    QCoro::Task<> setThemeTask = setTheme(dark ? QStringLiteral("dark") : QStringLiteral("light"));
    co_await std::move(setThemeTask);
}

void AppState::announce()
{
    Q_EMIT changed();
    QString rights = rightsKey();
    if (rights == m_announcedRights)
        return;
    // Stored before the signal, so a listener that causes another announce() does not set off a
    // second rightsChanged() for the same rights.
    m_announcedRights = std::move(rights);
    Q_EMIT rightsChanged();
}

// Signed in (2) as user 7 with role editor and permissions b and a gives 2|7|editor|a,b; signed
// out without a record gives 1. Sorting keeps a mere change of order from looking like a change of
// rights.
QString AppState::rightsKey() const
{
    QString key = QString::number(int(m_status));
    if (!m_bootstrap)
        return key;
    QStringList permissions(m_bootstrap->permissions.cbegin(), m_bootstrap->permissions.cend());
    permissions.sort();
    return key + QLatin1Char('|') + QString::number(m_bootstrap->user.id) + QLatin1Char('|') + m_bootstrap->user.role.value_or(QString()) +
           QLatin1Char('|') + permissions.join(QLatin1Char(','));
}

bool AppState::can(const QString& permission) const
{
    if (!m_bootstrap)
        return false;
    // The role is optional; an absent one compares unequal and falls through to the permission
    // list.
    if (m_bootstrap->user.role == QStringLiteral("author"))
        return true;
    return m_bootstrap->can(permission);
}

}  // namespace orvo
