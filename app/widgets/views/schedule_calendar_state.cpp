/*
 * Turns dated items and "today" into what a calendar shows: the first day of a period, the items
 * of a day, grid positions, colours and labels. The functions in `calendar` take everything they
 * need as arguments, while ScheduleCalendarState holds the items, the view flag and one offset for
 * each view. No shown date is stored: it is worked out from today() plus an offset when asked for.
 * Moving emits changed() and new items emit eventsChanged(), so a listener can tell the two apart.
 */
#include "widgets/views/schedule_calendar_state.h"

#include "i18n/date_data.h"
#include "i18n/i18n.h"
#include "models/tasks.h"
#include "theme/theme.h"

#include <QHash>

#include <algorithm>

namespace orvo {

QString channelIcon(const QString& channel)
{
    static const QHash<QString, QString> icons{
        {QStringLiteral("email"), QStringLiteral("mail_outline")},
        {QStringLiteral("sms"), QStringLiteral("sms")},
        {QStringLiteral("phone"), QStringLiteral("phone")},
        {QStringLiteral("whatsapp"), QStringLiteral("chat")},
        {QStringLiteral("telegram"), QStringLiteral("send")},
        {QStringLiteral("messenger"), QStringLiteral("chat_bubble_outline")},
        {QStringLiteral("instagram"), QStringLiteral("photo_camera")},
        {QStringLiteral("twitter"), QStringLiteral("alternate_email")},
        {QStringLiteral("linkedin"), QStringLiteral("work_outline")},
        {QStringLiteral("website_chat"), QStringLiteral("forum")},
        {QStringLiteral("meeting"), QStringLiteral("groups")},
    };
    // An unknown or empty key gets the general calendar icon, so the result is never empty.
    return icons.value(channel, QStringLiteral("event_available"));
}

QString channelLabel(const std::optional<QString>& channel)
{
    if (!channel || channel->isEmpty())
        return {};
    const QString key = QStringLiteral("channel.") + *channel;
    // A result equal to the key counts as "no translation", which is what sends the lookup on to
    // the brand names.
    const QString translated = i18n::tr(key);
    if (translated != key)
        return translated;
    static const QHash<QString, QString> brands{
        {QStringLiteral("whatsapp"), QStringLiteral("WhatsApp")}, {QStringLiteral("telegram"), QStringLiteral("Telegram")},
        {QStringLiteral("messenger"), QStringLiteral("Messenger")}, {QStringLiteral("instagram"), QStringLiteral("Instagram")},
        {QStringLiteral("twitter"), QStringLiteral("Twitter")},     {QStringLiteral("linkedin"), QStringLiteral("LinkedIn")},
    };
    return brands.value(*channel, *channel);
}

QString scheduledActionTitle(const ScheduledAction& action)
{
    return action.messageTitle.isEmpty() ? i18n::tr(QStringLiteral("ct.action")) : action.messageTitle;
}

CalEvent scheduledActionEvent(const ScheduledAction& action, const QDateTime& now)
{
    // An action without a time gets an invalid QDateTime, which eventsOn() skips, so it appears on
    // no day. The source is stored as a ScheduledAction, and std::any_cast must name that exact
    // type to get it back.
    return CalEvent{action.scheduledAt.value_or(QDateTime()), scheduledActionTitle(action), true, channelIcon(action.channel),
                    action.isDone(), action.isOverdue(now), !action.isRead, action};
}

namespace calendar {

QColor overdueColour() { return QColor(kErrorRgb); }
QColor customerColour() { return QColor(kWarningRgb); }
QColor internalColour() { return QColor(kSecondaryRgb); }

QColor chipColour(const CalEvent& event)
{
    if (event.done)
        return T::muted();
    if (event.overdue)
        return overdueColour();
    return event.isCustomer ? customerColour() : internalColour();
}

QDate weekStart(const QDate& today, int weekOffset)
{
    // dayOfWeek() runs from 1 (Monday) to 7 (Sunday): a Thursday gives 1 - 4 = -3 days, back to
    // Monday. The offset is widened before the multiplication so that it cannot overflow an int.
    return today.addDays(1 - today.dayOfWeek() + 7 * qint64(weekOffset));
}

QDate displayedMonth(const QDate& today, int monthOffset)
{
    // Going to day 1 before adding months avoids the clamping of short months, and gives
    // monthRows() and monthCellDay() the first day they count from.
    return QDate(today.year(), today.month(), 1).addMonths(monthOffset);
}

QList<CalEvent> eventsOn(const QList<CalEvent>& events, const QDate& day)
{
    QList<CalEvent> on;
    for (const CalEvent& event : events) {
        if (event.at.isValid() && event.at.toLocalTime().date() == day)
            on.append(event);
    }
    // Times are compared as instants, so items given in different time zones still sort correctly.
    std::stable_sort(on.begin(), on.end(), [](const CalEvent& a, const CalEvent& b) { return a.at < b.at; });
    return on;
}

int monthRows(const QDate& first)
{
    const int w = first.dayOfWeek();
    // The blanks before day 1 (w - 1) plus the days, divided by 7 and rounded up: a 31-day month
    // starting on Sunday gives (7 + 31 - 1 + 6) / 7 = 6 rows.
    return (w + first.daysInMonth() - 1 + 6) / 7;
}

std::optional<int> monthCellDay(const QDate& first, int row, int column)
{
    // For a month starting on Wednesday (3), row 0 column 2 gives 0 + 2 - 3 + 2 = 1, while columns
    // 0 and 1 give -1 and 0, which are blank.
    const int day = row * 7 + column - first.dayOfWeek() + 2;
    if (day < 1 || day > first.daysInMonth())
        return std::nullopt;
    return day;
}

QString moreMark(qsizetype eventCount)
{
    return eventCount > 2 ? QStringLiteral("+%1").arg(eventCount - 2) : QString();
}

QString monthLabel(const QDate& first, const QString& lang)
{
    return i18n::DateData::format(first.startOfDay(), lang, QStringLiteral("yMMMM"));
}

QString weekLabel(const QDate& monday, const QString& lang)
{
    const QDate sunday = monday.addDays(6);
    // Armenian and Russian write a range of days in an order and with year marks of their own,
    // which two short dates and a bare year cannot give.
    if (lang != QLatin1String("en")) {
        const QString range = i18n::DateData::formatRange(monday, sunday, lang, QStringLiteral("yMMMd"));
        if (!range.isEmpty())
            return range;
    }
    // Also reached in other languages when no range text came back. Only Sunday's year is written,
    // even if Monday falls in the year before.
    const QString md = QStringLiteral("MMMd");
    return i18n::DateData::format(monday.startOfDay(), lang, md) + QStringLiteral(" \u2013 ")
           + i18n::DateData::format(sunday.startOfDay(), lang, md) + QStringLiteral(", ") + QString::number(sunday.year());
}

QString timeText(const QDateTime& at, const QString& lang)
{
    return i18n::DateData::format(at, lang, QStringLiteral("Hm"));
}

}  // namespace calendar

ScheduleCalendarState::ScheduleCalendarState(QObject* parent) : QObject(parent) {}

void ScheduleCalendarState::setEvents(QList<CalEvent> events)
{
    m_events = std::move(events);
    Q_EMIT eventsChanged();
}

void ScheduleCalendarState::setMonthView(bool month)
{
    if (m_monthView == month)
        return;
    m_monthView = month;
    Q_EMIT changed();
}

void ScheduleCalendarState::previous()
{
    if (m_monthView)
        --m_monthOffset;
    else
        --m_weekOffset;
    Q_EMIT changed();
}

void ScheduleCalendarState::next()
{
    if (m_monthView)
        ++m_monthOffset;
    else
        ++m_weekOffset;
    Q_EMIT changed();
}

void ScheduleCalendarState::goToday()
{
    m_weekOffset = 0;
    m_monthOffset = 0;
    // Emitted even when both offsets were already 0.
    Q_EMIT changed();
}

QDate ScheduleCalendarState::today() const
{
    // Since the offsets count from this date, an unchanged offset shows a later period once the
    // clock passes into a new week or month.
    return m_fixedToday.value_or(QDate::currentDate());
}

QString ScheduleCalendarState::headerLabel(const QString& lang) const
{
    return m_monthView ? calendar::monthLabel(shownMonth(), lang) : calendar::weekLabel(shownWeekStart(), lang);
}

}  // namespace orvo
