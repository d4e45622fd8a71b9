/*
 * Holds what the settings page and the company form show, and carries their changes to the server
 * and the desktop host. A switch updates its member and emits changed before the slow call starts,
 * so the view follows at once. After a wait, a coroutine checks a QPointer or a load ticket before
 * it touches members. An ApiException ends here as a text, an empty object or a false result.
 */
#include "screens/home/settings_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "services/desktop_integration.h"
#include "utils/ordered_json.h"
#include "utils/spawn.h"

#include <QPointer>

namespace orvo {

namespace {

const QString kProfilePath = QStringLiteral("/company/profile");

}  // namespace

SettingsState::SettingsState(QObject* parent)
    : QObject(parent), m_notifications(DesktopIntegration::instance().notificationsEnabled())
{
}

bool SettingsState::testSucceeded() const
{
    return m_testResult && m_testResult->startsWith(i18n::tr(QStringLiteral("settings.connected")));
}

QCoro::Task<> SettingsState::testConnection()
{
    QPointer<SettingsState> self(this);
    m_testing = true;
    // Cleared together with setting the flag, so a single changed shows the spinner without the
    // previous result.
    m_testResult.reset();
    Q_EMIT changed();
    std::optional<QString> result;
    try {
        QCoro::Task<QString> call = ApiClient::instance().ping();
        const QString version = co_await std::move(call);
        // A version of 7 ends the text with "(API v7)".
        result = i18n::tr(QStringLiteral("settings.connected")) + QStringLiteral("  (API v%1)").arg(version);
    } catch (const ApiException& e) {
        result = i18n::tr(QStringLiteral("settings.failed")) + QStringLiteral(": ") + e.error();
    }
    // The page may have closed during the ping. The result is a local of the coroutine until here,
    // so nothing has been written to a deleted object.
    if (!self)
        co_return;
    m_testResult = result;
    m_testing = false;
    Q_EMIT changed();
}

void SettingsState::setNotifications(bool enabled)
{
    // Keeps a repeated value from redrawing the page and from asking the host again.
    if (m_notifications == enabled)
        return;
    m_notifications = enabled;
    Q_EMIT changed();
    spawn(DesktopIntegration::instance().setNotificationsEnabled(enabled));
}

QCoro::Task<> SettingsState::setLaunchAtStartup(bool enabled)
{
    QPointer<SettingsState> self(this);
    m_launchAtStartup = enabled;
    Q_EMIT changed();
    QCoro::Task<> change = DesktopIntegration::instance().setLaunchAtStartup(enabled);
    co_await std::move(change);
    if (!self)
        co_return;
    // A change the host could not make shows as not made.
    QCoro::Task<> readLaunchAtStartupTask = readLaunchAtStartup();
    co_await std::move(readLaunchAtStartupTask);
}

QCoro::Task<> SettingsState::readLaunchAtStartup()
{
    // The ticket turns false once a newer read has begun, so a slow early answer cannot overwrite
    // a later one.
    const LoadTicket ticket = m_launchReads.begin();
    QCoro::Task<bool> read = DesktopIntegration::instance().isLaunchAtStartupEnabled();
    const bool enabled = co_await std::move(read);
    if (!ticket)
        co_return;
    // Emits just for a real difference, so a host that agrees with the shown position causes no
    // redraw.
    if (m_launchAtStartup != enabled) {
        m_launchAtStartup = enabled;
        Q_EMIT changed();
    }
}

QCoro::Task<QJsonObject> SettingsState::loadCompanyProfile()
{
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(kProfilePath);
        const QJsonObject answer = co_await std::move(call);
        // A missing "data", or one that is not an object, becomes an empty object as well.
        co_return answer.value(QStringLiteral("data")).toObject();
    } catch (const ApiException&) {
        // The form still opens, empty.
        co_return QJsonObject();
    }
}

CompanyFormState::CompanyFormState(const QJsonObject& profile, QObject* parent)
    : QObject(parent),
      name(asString(profile.value(QStringLiteral("company_name")))),
      website(asString(profile.value(QStringLiteral("website")))),
      industry(asString(profile.value(QStringLiteral("industry"))))
{
}

QCoro::Task<bool> CompanyFormState::save()
{
    // Trimmed before the test, so a name of spaces counts as blank; the field itself keeps what
    // was typed.
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty()) {
        Q_EMIT message(i18n::tr(QStringLiteral("settings.companyName")) + QStringLiteral(": ") + i18n::tr(QStringLiteral("common.required")));
        co_return false;
    }
    QPointer<CompanyFormState> self(this);
    m_saving = true;
    Q_EMIT changed();
    OrderedJsonObject body;
    body.insert(QStringLiteral("company_name"), trimmedName)
        .insert(QStringLiteral("website"), website.trimmed())
        .insert(QStringLiteral("industry"), industry.trimmed());
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().put(kProfilePath, body);
        co_await std::move(call);
    } catch (const ApiException& e) {
        // The form can be gone by the time a refusal arrives; false is returned either way.
        if (self) {
            m_saving = false;
            Q_EMIT changed();
            Q_EMIT message(e.error());
        }
        co_return false;
    }
    // After a success saving() stays true and no signal follows; the returned true is the whole
    // answer.
    co_return true;
}

}  // namespace orvo
