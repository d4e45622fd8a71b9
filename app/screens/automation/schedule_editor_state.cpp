/*
 * Reads a rule's schedule with defaults, words it as a label and holds the editor's values between
 * loading and saving. Three copies work together: m_stored is what the last loaded rule holds,
 * m_seed is what the values were taken from, and m_values is what the user sees and edits. The
 * setters touch only m_values, isChanged() compares it with m_stored, and setRule() uses m_seed to
 * tell a user's edit from a change in the rule. save() leaves all three alone; they move when the
 * rule is loaded again.
 */
#include "screens/automation/schedule_editor_state.h"

#include "i18n/automation_table.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"


namespace orvo {

namespace {

using i18n::auto2::tr2;
using i18n::auto2::tr2v;

// Pads to two places: 5 becomes "05", while 123 stays as it is.
QString twoDigits(qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

AutStoredSchedule autStoredSchedule(const QJsonObject& rule)
{
    AutStoredSchedule stored;
    stored.frequency = asString(rule.value(QStringLiteral("schedule_frequency")), QStringLiteral("daily"));
    stored.hour = asInt(rule.value(QStringLiteral("schedule_hour")), 8);
    stored.minute = asInt(rule.value(QStringLiteral("schedule_minute")), 0);
    stored.dayOfWeek = asInt(rule.value(QStringLiteral("schedule_day_of_week")), 1);
    stored.dayOfMonth = asInt(rule.value(QStringLiteral("schedule_day_of_month")), 1);
    return stored;
}

QStringList autScheduleFrequencies()
{
    return {QStringLiteral("hourly"), QStringLiteral("daily"), QStringLiteral("weekly"), QStringLiteral("monthly")};
}

QString autClockText(qint64 hour, qint64 minute)
{
    // QTime is valid only within these ranges, so an hour of 24 takes the padded path and reads
    // "24:00".
    if (hour >= 0 && hour < 24 && minute >= 0 && minute < 60)
        return i18n::fmtTime(QTime(int(hour), int(minute)));
    return twoDigits(hour) + QLatin1Char(':') + twoDigits(minute);
}

QString autScheduleLabel(const QJsonObject& rule)
{
    const QString t = autClockText(asInt(rule.value(QStringLiteral("schedule_hour")), 8),
                                   asInt(rule.value(QStringLiteral("schedule_minute")), 0));
    // A rule without a frequency runs daily, as the editor opens it.
    const QString frequency = asString(rule.value(QStringLiteral("schedule_frequency")), QStringLiteral("daily"));
    if (frequency == QLatin1String("hourly"))
        return tr2(QStringLiteral("a2.freq.hourly"));
    if (frequency == QLatin1String("daily"))
        return tr2v(QStringLiteral("a2.schedDaily"), {{QStringLiteral("t"), t}});
    if (frequency == QLatin1String("weekly")) {
        // A weekday outside 0..6 names a key no table holds, and the key itself is shown.
        const QString day = tr2(QStringLiteral("a2.wd.") + QString::number(asInt(rule.value(QStringLiteral("schedule_day_of_week")), 1)));
        return tr2v(QStringLiteral("a2.schedWeekly"), {{QStringLiteral("d"), day}, {QStringLiteral("t"), t}});
    }
    if (frequency == QLatin1String("monthly")) {
        const QString day = QString::number(asInt(rule.value(QStringLiteral("schedule_day_of_month")), 1));
        return tr2v(QStringLiteral("a2.schedMonthly"), {{QStringLiteral("n"), day}, {QStringLiteral("t"), t}});
    }
    // An unknown frequency is shown as stored, without the time.
    return frequency;
}

AutScheduleEditorState::AutScheduleEditorState(QObject* parent) : QObject(parent) {}

// Only the frequency is replaced. A rule stored as "yearly" opens as "daily", which does not count
// as the user's edit in setRule(), yet isChanged() is true at once because m_stored still says
// "yearly".
AutStoredSchedule AutScheduleEditorState::seedValues(const AutStoredSchedule& stored)
{
    AutStoredSchedule values = stored;
    if (!autScheduleFrequencies().contains(values.frequency))
        values.frequency = QStringLiteral("daily");
    return values;
}

void AutScheduleEditorState::setRule(const QJsonObject& rule)
{
    const qint64 id = asInt(rule.value(QStringLiteral("id")));
    const AutStoredSchedule stored = autStoredSchedule(rule);
    const bool otherRule = !m_hasRule || id != m_automationId;
    // Edited: the user moved away from the values the panel was seeded with.
    const bool edited = m_hasRule && m_values != seedValues(m_seed);
    // Seeded at 8:00 and moved by the user to 9:00, the values stay at 9:00 when the rule comes
    // back with 10:00. If it comes back with 9:00, only the seed moves, and later changes of the
    // rule are followed again.
    if (otherRule || (stored != m_seed && !edited)) {
        m_seed = stored;
        m_values = seedValues(stored);
    } else if (stored != m_seed && m_values == seedValues(stored)) {
        // The rule now holds what the panel shows (the user's own save): that is the new seed.
        m_seed = stored;
    }
    // A save still under way belongs to the previous rule; its ticket is now out of date, so
    // save() reports nothing for it.
    if (otherRule)
        m_answers.invalidate();
    m_hasRule = true;
    m_automationId = id;
    // Updated even when an edit is kept, so isChanged() compares with the newest rule.
    m_stored = stored;
    Q_EMIT changed();
}

void AutScheduleEditorState::setFrequency(const QString& frequency)
{
    const QString chosen = frequency.isEmpty() ? QStringLiteral("daily") : frequency;
    if (!autScheduleFrequencies().contains(chosen) || chosen == m_values.frequency)
        return;
    m_values.frequency = chosen;
    Q_EMIT changed();
}

void AutScheduleEditorState::setTime(int hour, int minute)
{
    // An unchanged time emits nothing, so a view that writes back the shown values sets off no
    // further signal.
    if (hour == m_values.hour && minute == m_values.minute)
        return;
    m_values.hour = hour;
    m_values.minute = minute;
    Q_EMIT changed();
}

void AutScheduleEditorState::setDayOfWeek(qint64 day)
{
    if (day == m_values.dayOfWeek)
        return;
    m_values.dayOfWeek = day;
    Q_EMIT changed();
}

void AutScheduleEditorState::setDayOfMonth(qint64 day)
{
    if (day == m_values.dayOfMonth)
        return;
    m_values.dayOfMonth = day;
    Q_EMIT changed();
}

bool AutScheduleEditorState::isChanged() const
{
    if (m_values.frequency != m_stored.frequency || m_values.hour != m_stored.hour || m_values.minute != m_stored.minute)
        return true;
    // A weekday changed under "weekly" no longer counts once the user goes back to a stored
    // "daily".
    if (m_values.frequency == QLatin1String("weekly") && m_values.dayOfWeek != m_stored.dayOfWeek)
        return true;
    return m_values.frequency == QLatin1String("monthly") && m_values.dayOfMonth != m_stored.dayOfMonth;
}

QCoro::Task<> AutScheduleEditorState::save()
{
    if (m_saving || !m_hasRule)
        co_return;
    const LoadTicket ticket = m_answers.current();
    m_saving = true;
    Q_EMIT changed();
    // The id and the values are copied because both members may change while the request runs.
    const qint64 id = m_automationId;
    const automation_api::ScheduleBody body = m_values;
    QCoro::Task<automation_api::SaveOutcome> call = automation_api::attempt(automation_api::saveSchedule(id, body));
    const automation_api::SaveOutcome outcome = co_await std::move(call);
    // Must come before any member is touched: the state may have been destroyed during the wait.
    if (!ticket.ownerAlive())
        co_return;
    // Cleared before the check for a newer rule; otherwise canSave() would stay false for the rule
    // now shown.
    m_saving = false;
    Q_EMIT changed();
    // Another rule arrived meanwhile: this answer is about a panel no longer shown.
    if (!ticket.isLatest())
        co_return;
    // The values are kept on failure, so the user can try again.
    if (outcome.failure) {
        Q_EMIT message(*outcome.failure);
        co_return;
    }
    Q_EMIT message(tr2(QStringLiteral("a2.schedSaved")));
    Q_EMIT saved();
}

}  // namespace orvo
