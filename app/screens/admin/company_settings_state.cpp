/*
 * Loads the company's settings record, splits it into typed values and custom keys, and writes
 * both kinds back through the same endpoint. load() replaces both m_settings and typed, while the
 * page's controls edit typed in between. saveTyped() sends typed as a whole and may start load()
 * again, whereas putSetting() touches no member and leaves the reload to its caller. The two
 * member coroutines emit changed() before and after their wait, and check a ticket from m_loads
 * before touching the object again.
 */
#include "screens/admin/company_settings_state.h"

#include "api/api_client.h"
#include "api/call_failure.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "utils/spawn.h"

#include <QRegularExpression>

#include <algorithm>

#define L QStringLiteral

namespace orvo {

namespace {

const QString kSettingsPath = L("/company/settings");

}  // namespace

void CompanyTypedSettings::read(const QJsonObject& settings)
{
    currency = asString(settings.value(L("currency")), L("AMD"));
    emailNotifications = CompanySettingsState::boolOr(settings.value(L("email_notifications")), true);
    taskReminders = CompanySettingsState::boolOr(settings.value(L("task_reminders")), true);
    marketingAlerts = CompanySettingsState::boolOr(settings.value(L("marketing_alerts")), true);
    compactMode = CompanySettingsState::boolOr(settings.value(L("compact_mode")), false);
    const QString perPage = QString::number(asInt(settings.value(L("items_per_page")), 25));
    // Only the four listed sizes are kept: a stored 50 stays "50", a stored 30 becomes "25".
    itemsPerPage = QStringList{L("10"), L("25"), L("50"), L("100")}.contains(perPage) ? perPage : L("25");
    frequencyCap = QString::number(asInt(settings.value(L("frequency_cap_days")), 0));
}

OrderedJsonObject CompanyTypedSettings::body() const
{
    const std::optional<qint64> perPage = parseIntText(itemsPerPage);
    // Only a decimal whole number with an optional sign counts; anything else is 0.
    static const QRegularExpression wholeNumber(L("^[+-]?\\d+$"));
    const QString cap = frequencyCap.trimmed();
    // " +7 " gives 7, while "3.5" and an empty field give 0. A run of digits too long for 64 bits
    // also ends as 0, because toLongLong() returns 0 on overflow.
    const qint64 capDays = wholeNumber.match(cap).hasMatch() ? cap.toLongLong() : 0;
    OrderedJsonObject body;
    body.insert(L("currency"), currency.isEmpty() ? L("AMD") : currency)
        .insert(L("email_notifications"), emailNotifications)
        .insert(L("task_reminders"), taskReminders)
        .insert(L("marketing_alerts"), marketingAlerts)
        .insert(L("items_per_page"), perPage ? *perPage : 25)
        .insert(L("compact_mode"), compactMode)
        .insert(L("frequency_cap_days"), capDays);
    return body;
}

CompanySettingsState::CompanySettingsState(QObject* parent) : QObject(parent) {}

const QStringList& CompanySettingsState::reservedKeys()
{
    // date_format and time_format have no member in CompanyTypedSettings, so they are neither
    // listed as custom nor sent by saveTyped().
    static const QStringList keys = {L("date_format"),      L("time_format"),   L("currency"),
                                     L("email_notifications"), L("task_reminders"), L("marketing_alerts"),
                                     L("items_per_page"),   L("compact_mode"),  L("frequency_cap_days")};
    return keys;
}

QStringList CompanySettingsState::customKeys() const
{
    QStringList keys;
    for (auto it = m_settings.begin(); it != m_settings.end(); ++it) {
        if (!reservedKeys().contains(it.key()))
            keys.append(it.key());
    }
    // Code-unit order: a capital letter sorts before every small one.
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool CompanySettingsState::isEditableValue(const QJsonValue& value)
{
    // Null and missing values pass as editable, which is why valueText() tests for them
    // separately.
    return !value.isObject() && !value.isArray();
}

QString CompanySettingsState::valueText(const QJsonValue& value)
{
    if (!isEditableValue(value))
        return L("{…}");
    if (value.isNull() || value.isUndefined())
        return L("—");
    return asString(value);
}

QString CompanySettingsState::editText(const QJsonValue& value)
{
    return asString(value);
}

QString CompanySettingsState::normaliseKey(const QString& typed)
{
    static const QRegularExpression blanks(L("\\s+"));
    // Trimming comes first so that outer blanks do not turn into underscores: " Tax  Rate "
    // becomes "tax_rate".
    return typed.trimmed().toLower().replace(blanks, L("_"));
}

bool CompanySettingsState::boolOr(const QJsonValue& value, bool fallback)
{
    if (value.isNull() || value.isUndefined())
        return fallback;
    return asBool(value);
}

QCoro::Task<> CompanySettingsState::load()
{
    const LoadTicket ticket = m_loads.begin();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    QCoro::Task<CallOutcome> call = outcomeOf(ApiClient::instance().get(kSettingsPath));
    const CallOutcome out = co_await std::move(call);
    if (!ticket)
        co_return;
    const std::optional<QString> error = out.failure;
    const QJsonObject settings = out.envelope.value(L("data")).toObject();
    m_error = error;
    // After a failure the earlier record, typed and m_loadCount stay as they were, so unsaved
    // choices survive a failed reload.
    if (!error) {
        m_settings = settings;
        ++m_loadCount;
        typed = CompanyTypedSettings();
        typed.read(settings);
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<> CompanySettingsState::saveTyped()
{
    if (m_saving)
        co_return;
    // Takes the current ticket instead of beginning a new one, and later asks only whether the
    // owner lives: a load started during the save does not stop m_saving from being cleared.
    const LoadTicket alive = m_loads.current();
    m_saving = true;
    Q_EMIT changed();
    const OrderedJsonObject body = typed.body();
    // Kept for the comparison after the wait. If the user moves itemsPerPage from "25" to "50"
    // meanwhile, typed differs from sent and no reload runs, since load() would overwrite the
    // "50".
    const CompanyTypedSettings sent = typed;
    QCoro::Task<std::optional<QString>> call = callFailure(ApiClient::instance().put(kSettingsPath, body));
    const std::optional<QString> failure = co_await std::move(call);
    if (!alive.ownerAlive())
        co_return;
    m_saving = false;
    Q_EMIT changed();
    if (failure) {
        Q_EMIT message(*failure);  // the controls keep what was chosen
        co_return;
    }
    Q_EMIT message(i18n::tr(L("cmp.settingsSaved")));
    if (typed == sent)
        spawn(load());
}

// Key and value are taken by value so that the coroutine owns them while it is suspended.
QCoro::Task<QJsonObject> CompanySettingsState::putSetting(QString key, QString value)
{
    OrderedJsonObject body;
    body.insert(key, value);
    QCoro::Task<QJsonObject> call = ApiClient::instance().put(kSettingsPath, body);
    const QJsonObject answer = co_await std::move(call);
    co_return answer;
}

}  // namespace orvo
