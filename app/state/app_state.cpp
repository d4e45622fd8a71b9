#include "state/app_state.h"

#include "api/api_client.h"
#include "config/prefs.h"
#include "theme/theme.h"

#include <QPointer>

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
    QPointer<AppState> self(this);
    m_themeName = savedThemeName();
    T::applyNamed(m_themeName);

    co_await api().init();
    if (!self)
        co_return;

    if (!api().hasSession()) {
        m_status = AuthStatus::signedOut;
        Q_EMIT changed();
        co_return;
    }

    bool refused = false;
    try {
        Bootstrap record = co_await loadBootstrap();
        if (!self)
            co_return;
        m_bootstrap = std::move(record);
    } catch (const ApiException& e) {
        refused = e.status() == 401 || e.status() == 403;
    } catch (const std::exception&) {
        // An answer that is not a bootstrap record is treated like the server being away, so
        // start-up never hangs on the spinner.
    }
    if (!self)
        co_return;
    if (refused) {
        co_await api().clearSession();
        if (!self)
            co_return;
        m_status = AuthStatus::signedOut;
    } else {
        // Without a record (server away for a moment) the shell still opens; permissions answer
        // false until a later reload succeeds.
        m_status = AuthStatus::signedIn;
    }
    Q_EMIT changed();
}

QCoro::Task<Bootstrap> AppState::loadBootstrap()
{
    const QJsonObject envelope = co_await api().get(QStringLiteral("/app/bootstrap"));
    const QJsonValue data = envelope.value(QStringLiteral("data"));
    if (!data.isObject())
        throw JsonTypeError("bootstrap: \"data\" is not an object");
    co_return Bootstrap::fromJson(data.toObject());
}

QCoro::Task<> AppState::login(QString email, QString password)
{
    QPointer<AppState> self(this);
    co_await api().login(email, password);
    if (!self)
        co_return;
    Bootstrap record = co_await loadBootstrap();
    if (!self)
        co_return;
    m_bootstrap = std::move(record);
    m_status = AuthStatus::signedIn;
    Q_EMIT changed();
}

QCoro::Task<> AppState::logout()
{
    QPointer<AppState> self(this);
    co_await api().logout();
    if (!self)
        co_return;
    m_bootstrap.reset();
    m_status = AuthStatus::signedOut;
    Q_EMIT changed();
}

QCoro::Task<> AppState::refreshBootstrap()
{
    QPointer<AppState> self(this);
    try {
        Bootstrap record = co_await loadBootstrap();
        if (!self)
            co_return;
        m_bootstrap = std::move(record);
        Q_EMIT changed();
    } catch (const std::exception&) {
        // The previous record stays.
    }
}

QCoro::Task<> AppState::setTheme(QString name)
{
    if (name == m_themeName)
        co_return;
    m_themeName = themeByName(name).name;
    T::applyNamed(m_themeName);
    Q_EMIT changed();
    Prefs::setThemeName(m_themeName);
}

QCoro::Task<> AppState::setDarkTheme(bool dark)
{
    co_await setTheme(dark ? QStringLiteral("dark") : QStringLiteral("light"));
}

bool AppState::can(const QString& permission) const
{
    if (!m_bootstrap)
        return false;
    if (m_bootstrap->user.role == QStringLiteral("author"))
        return true;
    return m_bootstrap->can(permission);
}

}  // namespace orvo
