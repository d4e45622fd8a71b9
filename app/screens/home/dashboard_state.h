#pragma once

// The home page's data and rules: the internal tasks and customer scheduled actions it loads (by
// the user's rights), the four counters, the calendar items, the two "upcoming" lists, and the
// status and read changes made from the detail sheets. Everything shown is computed from the two
// lists and the moment asked about, so the figures move on with the clock at each redraw.

#include "models/tasks.h"
#include "utils/load_guard.h"
#include "widgets/views/schedule_calendar_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace orvo {

struct DashboardCounts {
    int internal = 0;  // tasks neither completed nor cancelled
    int customer = 0;  // every action loaded
    int overdue = 0;   // open-ish tasks due before today, and actions scheduled before today
    int today = 0;     // tasks (not completed) due today, and actions scheduled today

    bool operator==(const DashboardCounts&) const = default;
};

namespace dashboard {

inline constexpr int kUpcomingLimit = 10;

QDateTime todayStart(const QDateTime& now);
DashboardCounts counts(const QList<TaskItem>& tasks, const QList<ScheduledAction>& actions, const QDateTime& now);
// Tasks with a due date first, then actions with a scheduled time, each in list order.
QList<CalEvent> events(const QList<TaskItem>& tasks, const QList<ScheduledAction>& actions, const QDateTime& now);
// Open tasks due before today, then open tasks due within the coming week; at most ten.
QList<TaskItem> upcomingTasks(const QList<TaskItem>& tasks, const QDateTime& now);
// Overdue actions, then actions not done scheduled within the coming week; at most ten.
QList<ScheduledAction> upcomingActions(const QList<ScheduledAction>& actions, const QDateTime& now);
// The statuses a sheet offers, in order, without the current one.
QStringList statusChoices(const QString& current);

}  // namespace dashboard

class DashboardState : public QObject {
    Q_OBJECT
public:
    explicit DashboardState(QObject* parent = nullptr);

    const QList<TaskItem>& tasks() const { return m_tasks; }
    const QList<ScheduledAction>& actions() const { return m_actions; }
    bool loading() const { return m_loading; }
    // Whether the user may see either kind of work (the calendar and the lists are shown).
    static bool canSeeWork();

    // Loads the tasks, then the actions, each only with its right; a failed list stays empty.
    [[nodiscard]] QCoro::Task<> load();
    // Loads again, then asks for a fresh bootstrap record without waiting for it.
    [[nodiscard]] QCoro::Task<> refresh();
    // Saves a task's status; the lists reload after it. A refusal is announced through failed().
    [[nodiscard]] QCoro::Task<> setTaskStatus(qint64 id, QString status);
    // Saves an action's status; the action changes in memory after it.
    [[nodiscard]] QCoro::Task<> setActionStatus(qint64 id, QString status);
    // Marks an unread action read at once and tells the server without waiting; a failure there
    // is not reported and the mark stays.
    void markActionRead(qint64 id);

    const ScheduledAction* action(qint64 id) const;

Q_SIGNALS:
    void changed();
    // A change the server refused (its message).
    void failed(const QString& message);

private:
    // PUTs {"status"} to `path`; false when it was refused (failed() told why) or the state is gone.
    [[nodiscard]] QCoro::Task<bool> putStatus(QString path, QString status);

    QList<TaskItem> m_tasks;
    QList<ScheduledAction> m_actions;
    bool m_loading = true;
    LoadGuard m_loads{this};
};

}  // namespace orvo
