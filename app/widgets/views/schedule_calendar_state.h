#pragma once

// What the schedule calendar shows, without widgets: its items (CalEvent), the view and the two
// offsets it was moved by, and the calendar arithmetic (the Monday-first week, the month grid, a
// day's items, the period label). The channel vocabulary of scheduled actions lives here too.

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <any>
#include <optional>

namespace orvo {

struct ScheduledAction;

// One dated item of the calendar. The caller decides every flag; the calendar derives nothing
// from `source`, which it hands back unchanged when the item is activated.
struct CalEvent {
    QDateTime at;
    QString title;
    bool isCustomer = false;
    QString icon;  // a Material Icons name
    bool done = false;
    bool overdue = false;
    bool unread = false;
    std::any source;
};

// The icon of a communication channel key ("email", "phone", ...).
QString channelIcon(const QString& channel);
// The label of a channel key: its translation when one exists, else the brand name, else the key;
// the empty text for an absent or empty key.
QString channelLabel(const std::optional<QString>& channel);
// The title a customer action is shown with: its own, else the text of "ct.action".
QString scheduledActionTitle(const ScheduledAction& action);
// The calendar item of a customer action that has a time (its overdue flag as of `now`); the
// action itself is the item's source.
CalEvent scheduledActionEvent(const ScheduledAction& action, const QDateTime& now);

namespace calendar {

// Colours that carry meaning.
QColor overdueColour();
QColor customerColour();
QColor internalColour();

// The chip colour: muted when done, else red when overdue, else amber for a customer action,
// else purple.
QColor chipColour(const CalEvent& event);

// The Monday of the week of `today`, moved by `weekOffset` whole weeks.
QDate weekStart(const QDate& today, int weekOffset);
// The first day of the month of `today`, moved by `monthOffset` months.
QDate displayedMonth(const QDate& today, int monthOffset);
// The events whose local date is `day`, earliest first (ties keep their order).
QList<CalEvent> eventsOn(const QList<CalEvent>& events, const QDate& day);
// Week rows of the month that `first` opens.
int monthRows(const QDate& first);
// The day of the month in row `row`, column `column` (both from 0) of that grid; nothing for a
// blank cell.
std::optional<int> monthCellDay(const QDate& first, int row, int column);
// "+N" for a day with more events than its two small chips; empty otherwise.
QString moreMark(qsizetype eventCount);
// The period label in `lang`: the month ("December 2026") or the week ("Dec 29 – Jan 4, 2026";
// in Armenian and Russian the language's own form of a range of days, "14–20 дек. 2026 г.").
QString monthLabel(const QDate& first, const QString& lang);
QString weekLabel(const QDate& monday, const QString& lang);
// The local time of `at` as 24-hour hours and minutes.
QString timeText(const QDateTime& at, const QString& lang);

}  // namespace calendar

// The calendar's own state: the view and one offset per view, kept while the caller hands in new
// events. "Today" is read from the clock at every question unless a test fixes it.
class ScheduleCalendarState : public QObject {
    Q_OBJECT
public:
    explicit ScheduleCalendarState(QObject* parent = nullptr);

    const QList<CalEvent>& events() const { return m_events; }
    void setEvents(QList<CalEvent> events);

    bool monthView() const { return m_monthView; }
    int weekOffset() const { return m_weekOffset; }
    int monthOffset() const { return m_monthOffset; }

    void setMonthView(bool month);
    // Previous / next move the offset of the view shown.
    void previous();
    void next();
    // Both offsets back to 0; the view stays.
    void goToday();

    QDate today() const;
    void setTodayForTesting(std::optional<QDate> today) { m_fixedToday = today; }
    QDate shownWeekStart() const { return calendar::weekStart(today(), m_weekOffset); }
    QDate shownMonth() const { return calendar::displayedMonth(today(), m_monthOffset); }
    QString headerLabel(const QString& lang) const;

Q_SIGNALS:
    // The view or an offset changed.
    void changed();
    // New events arrived.
    void eventsChanged();

private:
    QList<CalEvent> m_events;
    bool m_monthView = false;
    int m_weekOffset = 0;
    int m_monthOffset = 0;
    std::optional<QDate> m_fixedToday;
};

}  // namespace orvo
