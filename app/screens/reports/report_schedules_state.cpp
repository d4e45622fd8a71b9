/*
 * Keeps a report's mailing schedules, the possible recipients and the add form in step with the
 * server. load() fetches the users, then the schedules, and emits loaded(); create() and remove()
 * each do one write and pass its outcome to afterWrite(), which starts another load() on success
 * and shows a toast on failure. The setters put an accepted value into the form and emit
 * formChanged(), and body() turns that form into what create() sends. Each coroutine takes a
 * ticket before it first waits and checks it afterwards, before it touches members again.
 */
#include "screens/reports/report_schedules_state.h"

#include "api/api_exception.h"
#include "api/call_failure.h"
#include "i18n/automation_table.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/reports/reports_api.h"
#include "state/app_state.h"
#include "utils/record_format.h"
#include "utils/spawn.h"

#include <QJsonArray>

#include <cmath>
#include <exception>

namespace orvo {

namespace {

using i18n::auto2::tr2;

// A value that is no array gives an empty list, and items that are no objects are dropped, so
// later code can read keys without checking.
QList<QJsonObject> mapsOf(const QJsonValue& value)
{
    QList<QJsonObject> maps;
    for (const QJsonValue& item : value.toArray())
        if (item.isObject())
            maps.append(item.toObject());
    return maps;
}

// The signed-in company's users, in the shape "/users" gives them.
QList<QJsonObject> bootstrapUsers()
{
    QList<QJsonObject> users;
    const std::optional<Bootstrap>& bootstrap = AppState::instance().bootstrap();
    if (!bootstrap)
        return users;
    // The keys must match those userName() and userTitle() read, since both sources of users end
    // up in m_users.
    for (const User& user : bootstrap->users)
        users.append(QJsonObject{{QStringLiteral("id"), user.id},
                                 {QStringLiteral("first_name"), user.firstName},
                                 {QStringLiteral("last_name"), user.lastName},
                                 {QStringLiteral("email"), user.email}});
    return users;
}

qint64 idOf(const QJsonValue& value)
{
    if (value.isDouble()) {
        // A fraction is cut toward zero, so 12.9 gives 12; infinity and NaN have no integer value
        // and give 0.
        const double number = value.toDouble();
        return std::isfinite(number) ? qint64(number) : 0;
    }
    if (value.isString())
        return parseIntText(value.toString().trimmed()).value_or(0);
    return 0;
}

}  // namespace

ReportSchedulesState::ReportSchedulesState(qint64 reportId, AppPrompts prompts, QObject* parent)
    : QObject(parent), m_id(reportId), m_prompts(std::move(prompts))
{
}

const QStringList& ReportSchedulesState::frequencies()
{
    static const QStringList all{QStringLiteral("daily"), QStringLiteral("weekly"), QStringLiteral("monthly")};
    return all;
}

QList<qint64> ReportSchedulesState::recipientIds(const QJsonObject& schedule)
{
    QJsonValue value = schedule.value(QStringLiteral("recipient_user_ids"));
    // The text "[3,5]" is decoded and read like the list itself. Text that can't be decoded
    // becomes null, which the array check below turns into no recipients.
    if (value.isString()) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return {};
        value = decodeJsonText(text).value_or(QJsonValue());
    }
    QList<qint64> ids;
    if (!value.isArray())
        return ids;
    for (const QJsonValue& element : value.toArray())
        ids.append(idOf(element));
    return ids;
}

QString ReportSchedulesState::entryTitle(const QJsonObject& schedule)
{
    const QJsonValue frequencyValue = schedule.value(QStringLiteral("frequency"));
    // A schedule without a frequency reads as daily, so it gets no day part. With "weekly", day 1
    // and hour 8 the parts are the texts of a2.freq.weekly and a2.wd.1, then "8:00"; the hour is
    // not padded.
    const QString frequency = isAbsent(frequencyValue) ? QStringLiteral("daily") : asString(frequencyValue);
    QStringList parts{tr2(QStringLiteral("a2.freq.") + frequency)};
    if (frequency == QLatin1String("weekly"))
        parts.append(tr2(QStringLiteral("a2.wd.") + QString::number(asInt(schedule.value(QStringLiteral("day_of_week"))))));
    if (frequency == QLatin1String("monthly"))
        parts.append(QString::number(asInt(schedule.value(QStringLiteral("day_of_month")), 1)));
    parts.append(QString::number(asInt(schedule.value(QStringLiteral("hour_of_day")))) + QStringLiteral(":00"));
    return parts.join(QStringLiteral(" · "));
}

QString ReportSchedulesState::userTitle(const QJsonObject& user)
{
    return fullName(user, QStringLiteral("first_name"), QStringLiteral("last_name")) + QStringLiteral(" (") +
           asString(user.value(QStringLiteral("email"))) + QLatin1Char(')');
}

QString ReportSchedulesState::userName(qint64 id) const
{
    for (const QJsonObject& user : m_users) {
        if (asInt(user.value(QStringLiteral("id"))) != id)
            continue;
        // The empty last argument replaces the placeholder for a user without names, so that the
        // e-mail gets its turn.
        QString name = fullName(user, QStringLiteral("first_name"), QStringLiteral("last_name"), QString());
        if (name.isEmpty())
            name = asString(user.value(QStringLiteral("email")));
        return name.isEmpty() ? QStringLiteral("#") + QString::number(id) : name;
    }
    // Also reached for an id that is not among m_users, such as a recipient who is no longer
    // listed: 42 gives "#42".
    return QStringLiteral("#") + QString::number(id);
}

QString ReportSchedulesState::recipientsLine(const QJsonObject& schedule) const
{
    const QList<qint64> ids = recipientIds(schedule);
    if (ids.isEmpty())
        return {};
    QStringList names;
    for (qint64 id : ids)
        names.append(userName(id));
    return tr2(QStringLiteral("a2.recipientsGet")) + QLatin1Char(' ') + names.join(QStringLiteral(", "));
}

void ReportSchedulesState::setFrequency(const QString& frequency)
{
    m_frequency = frequencies().contains(frequency) ? frequency : QStringLiteral("daily");
    Q_EMIT formChanged();
}

void ReportSchedulesState::setHour(int hour)
{
    // Midnight is a valid 0; -1 or 24 becomes 8.
    m_hour = hour >= 0 && hour <= 23 ? hour : 8;
    Q_EMIT formChanged();
}

void ReportSchedulesState::setWeekday(int weekday)
{
    m_weekday = weekday >= 0 && weekday <= 6 ? weekday : 1;
    Q_EMIT formChanged();
}

void ReportSchedulesState::setMonthDay(int day)
{
    // The range stops at 28 because every month has that day; 29, 30 and 31 become 1.
    m_monthDay = day >= 1 && day <= 28 ? day : 1;
    Q_EMIT formChanged();
}

void ReportSchedulesState::setTicked(qint64 userId, bool ticked)
{
    if (ticked)
        m_selected.insert(userId);
    else
        m_selected.remove(userId);
    Q_EMIT formChanged();
}

// An empty QJsonValue is null, so weekly with weekday 1 sends day_of_week 1 and day_of_month null.
// The unused day stays in its member and returns when its frequency is chosen again.
OrderedJsonObject ReportSchedulesState::body() const
{
    QJsonArray recipients;
    for (qint64 id : m_selected.values())
        recipients.append(id);
    OrderedJsonObject body;
    body.insert(QStringLiteral("frequency"), m_frequency)
        .insert(QStringLiteral("hour_of_day"), m_hour)
        .insert(QStringLiteral("day_of_week"), m_frequency == QLatin1String("weekly") ? QJsonValue(m_weekday) : QJsonValue())
        .insert(QStringLiteral("day_of_month"),
                m_frequency == QLatin1String("monthly") ? QJsonValue(m_monthDay) : QJsonValue())
        .insert(QStringLiteral("recipient_user_ids"), recipients);
    return body;
}

QCoro::Task<> ReportSchedulesState::load()
{
    // Starting a load makes the tickets of earlier ones stale; an overtaken load ends at its next
    // check without emitting loaded().
    const LoadTicket ticket = m_loads.begin();
    QList<QJsonObject> users;
    bool usersRead = false;
    try {
        QCoro::Task<QJsonObject> call = reports::getCompanyUsers();
        const QJsonObject answer = co_await std::move(call);
        users = mapsOf(answer.value(QStringLiteral("data")));
        // Tells a failed call from an answer with no users: an empty list from the server is kept,
        // not replaced.
        usersRead = true;
    } catch (const std::exception&) {
        // Whatever went wrong, the signed-in company's users stand in, silently.
    }
    if (!ticket)
        co_return;
    if (!usersRead)
        users = bootstrapUsers();
    std::optional<QString> failure;
    QJsonObject answer;
    try {
        QCoro::Task<QJsonObject> call = reports::getSchedules(m_id);
        answer = co_await std::move(call);
    } catch (const ApiException& e) {
        failure = e.error();
    }
    if (!ticket)
        co_return;
    // Members are set only after the last wait, so listeners never see new users beside schedules
    // still on their way. If the schedules failed, the users are still replaced and the earlier
    // schedules stay; loaded() is emitted either way.
    m_users = std::move(users);
    if (failure)
        m_prompts.toast(*failure);
    else
        m_schedules = mapsOf(answer.value(QStringLiteral("data")));
    Q_EMIT loaded();
}

QCoro::Task<> ReportSchedulesState::create()
{
    if (m_saving)
        co_return;
    // Checked before m_saving is set, so this return has nothing to undo.
    if (m_selected.isEmpty()) {
        m_prompts.toast(tr2(QStringLiteral("a2.pickRecipient")));
        co_return;
    }
    const LoadTicket alive = m_owner.current();
    // Set before the wait, so a second call made meanwhile returns at the top. body() is read now
    // too, so later form changes don't alter this request.
    m_saving = true;
    Q_EMIT formChanged();
    QCoro::Task<std::optional<QString>> saving = callFailure(reports::createSchedule(m_id, body()));
    const std::optional<QString> failure = co_await std::move(saving);
    // Only the object's existence counts here. Stopping because a load began meanwhile would leave
    // m_saving true and block later adds.
    if (!alive.ownerAlive())
        co_return;
    afterWrite(failure);
    m_saving = false;
    Q_EMIT formChanged();
}

QCoro::Task<> ReportSchedulesState::remove(qint64 scheduleId)
{
    const LoadTicket alive = m_owner.current();
    const QString removeText = i18n::tr(QStringLiteral("common.delete"));
    QCoro::Task<bool> asking =
        m_prompts.confirm(removeText, tr2(QStringLiteral("a2.deleteSchedule")), removeText, ConfirmType::danger);
    // The state may be gone by the time the question is answered, so a yes alone is not enough to
    // go on and read m_id.
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !alive.ownerAlive())
        co_return;
    QCoro::Task<std::optional<QString>> deleting = callFailure(reports::deleteSchedule(m_id, scheduleId));
    const std::optional<QString> failure = co_await std::move(deleting);
    if (!alive.ownerAlive())
        co_return;
    afterWrite(failure);
}

// The reload takes a newer ticket, so a load begun before the write can't put the old list back.
// It is not awaited: create() may clear m_saving before the new list arrives.
void ReportSchedulesState::afterWrite(const std::optional<QString>& failure)
{
    // A write that worked shows nothing: the sheet loads again and shows what it changed.
    if (failure)
        m_prompts.toast(*failure);
    else
        spawn(load());
}

}  // namespace orvo
