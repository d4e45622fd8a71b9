#pragma once

// The customer actions page without widgets: every scheduled action in one load, the ranges
// (today, before today, the six days after) measured from local midnight in whole 24-hour steps,
// the four counts, the calendar items, the range and channel filters, and the changes made from
// the page (read mark, completion, removal), each applied to every loaded row of that id.

#include "models/tasks.h"
#include "utils/load_guard.h"
#include "widgets/views/schedule_calendar_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

struct CustomerTaskCounts {
    int total = 0;
    int today = 0;
    int overdue = 0;  // every action scheduled before today, done ones included
    int upcoming = 0;

    bool operator==(const CustomerTaskCounts&) const = default;
};

// What the user may do to actions, read from the signed-in state at every redraw.
struct CustomerTaskRights {
    bool create = false;
    bool edit = false;
    bool remove = false;

    static CustomerTaskRights current();
};

// The commands offered for one action (card menu, detail buttons), in their order.
enum class CustomerTaskCommand { complete, edit, remove };

namespace customer_tasks {

inline const QString kRangeAll = QStringLiteral("all");
inline const QString kRangeToday = QStringLiteral("today");
inline const QString kRangeOverdue = QStringLiteral("overdue");
inline const QString kRangeUpcoming = QStringLiteral("upcoming");

// The eleven channels an action can use, in the order menus offer them.
const QStringList& channels();
// The ranges, "all" first.
const QStringList& ranges();

QDateTime todayStart(const QDateTime& now);
bool isToday(const ScheduledAction& action, const QDateTime& now);
// Before today's midnight, whatever the status.
bool isPast(const ScheduledAction& action, const QDateTime& now);
// From tomorrow's midnight up to, not including, 7 x 24 hours after today's.
bool isUpcomingWeek(const ScheduledAction& action, const QDateTime& now);
bool inRange(const ScheduledAction& action, const QString& range, const QDateTime& now);

CustomerTaskCounts counts(const QList<ScheduledAction>& actions, const QDateTime& now);
QList<ScheduledAction> filtered(const QList<ScheduledAction>& actions, const std::optional<QString>& channel,
                                const QString& range, const QDateTime& now);
// One calendar item per action that has a time, whatever the filters.
QList<CalEvent> events(const QList<ScheduledAction>& actions, const QDateTime& now);
QList<CustomerTaskCommand> commands(const ScheduledAction& action, const CustomerTaskRights& rights);

}  // namespace customer_tasks

class CustomerTasksState : public QObject {
    Q_OBJECT
public:
    explicit CustomerTasksState(QObject* parent = nullptr);

    const QList<ScheduledAction>& items() const { return m_items; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<QString>& channelFilter() const { return m_channelFilter; }
    const QString& range() const { return m_range; }

    void setRange(const QString& range);
    // Nothing clears the filter.
    void setChannelFilter(std::optional<QString> channel);

    // The moment the ranges are measured from: the clock's, unless a test fixed it.
    QDateTime now() const;
    void setNowForTesting(std::optional<QDateTime> now) { m_fixedNow = std::move(now); }

    CustomerTaskCounts counts() const { return customer_tasks::counts(m_items, now()); }
    QList<ScheduledAction> filtered() const { return customer_tasks::filtered(m_items, m_channelFilter, m_range, now()); }
    QList<CalEvent> events() const { return customer_tasks::events(m_items, now()); }
    const ScheduledAction* action(qint64 id) const;

    // Loads every action. Loads may overlap: only the newest one's answer (rows or error) is
    // kept, and loading() stays true until that one ends.
    [[nodiscard]] QCoro::Task<> load();
    // Marks the action read at once and tells the server without waiting; a refusal there is
    // not reported and the mark stays.
    void markRead(qint64 id);
    // Completion and removal change the loaded rows only after the server agreed; a refusal is
    // announced through failed() and changes nothing.
    [[nodiscard]] QCoro::Task<> complete(qint64 id);
    [[nodiscard]] QCoro::Task<> remove(qint64 id);

Q_SIGNALS:
    void changed();
    void failed(const QString& message);

private:
    // Awaits a change; false (a refusal told through failed(), or the state gone) unless the
    // server agreed.
    [[nodiscard]] QCoro::Task<bool> agreed(QCoro::Task<QJsonObject> call);

    QList<ScheduledAction> m_items;
    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<QString> m_channelFilter;
    QString m_range = customer_tasks::kRangeAll;
    std::optional<QDateTime> m_fixedNow;
    LoadGuard m_loads{this};
};

}  // namespace orvo
