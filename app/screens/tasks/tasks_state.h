#pragma once

// The internal task list without widgets: which rows are asked for in each view, the four
// counts, the calendar items, and the status changes and removals made from the list.

#include "api/api_client.h"
#include "models/tasks.h"
#include "utils/load_guard.h"
#include "widgets/views/schedule_calendar_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>

#include <optional>

namespace orvo {

class EntityListState;

// The task list views, in declaration order.
enum class TaskView { all, my, overdue, completed };

// The four counts of the cards.
struct TaskCounts {
    qint64 total = 0;
    qint64 pending = 0;
    qint64 inProgress = 0;
    qint64 completed = 0;
    bool operator==(const TaskCounts&) const = default;
};

class TasksState : public QObject {
    Q_OBJECT
public:
    explicit TasksState(TaskView view, QObject* parent = nullptr);

    TaskView view() const { return m_view; }
    QString titleKey() const;
    // The views all and my filter by status with chips.
    bool showStatusChips() const { return m_view == TaskView::all || m_view == TaskView::my; }
    // The assignee filter is not offered in the my view.
    bool showAssigneeFilter() const { return m_view != TaskView::my; }

    EntityListState* list() const { return m_list; }
    // The loaded rows (in the overdue view only the overdue ones), in the server's order.
    QList<TaskItem> tasks() const;

    // The signed-in user's id, none without a bootstrap record.
    static std::optional<qint64> myId();
    // The entries the list and the counts share: the my view's user, then the assignee and the
    // priority filters.
    QueryMap scopeQuery() const;

    const std::optional<QString>& priorityFilter() const { return m_priority; }
    const std::optional<qint64>& assigneeFilter() const { return m_assignee; }
    // A drop-down changed: list and counts load again.
    void setPriorityFilter(std::optional<QString> priority);
    void setAssigneeFilter(std::optional<qint64> userId);
    // A status chip: only the list loads again.
    void chooseStatus(std::optional<QString> status);

    // None until the first count pass has ended.
    const std::optional<TaskCounts>& counts() const { return m_counts; }

    // Page 1 of the list and the counts, side by side (opening, refresh, Retry, after a change).
    void refreshAll();
    // The same, ended once the list shows the answer (what a change waits for before its press ends).
    [[nodiscard]] QCoro::Task<> reloadAll();
    // Four requests side by side; a failed one counts 0. Only the newest pass is shown.
    [[nodiscard]] QCoro::Task<> loadCounts();

    // PUT the status; the refusal's text, or none after a success, once the list is loaded again.
    [[nodiscard]] QCoro::Task<std::optional<QString>> setStatus(qint64 taskId, QString status);
    [[nodiscard]] QCoro::Task<std::optional<QString>> deleteTask(qint64 taskId);
    // The one-task record; an empty object when it cannot be read (the detail falls back on the row).
    [[nodiscard]] static QCoro::Task<QJsonObject> loadDetail(qint64 taskId);

    // A calendar item per row with a due date, in list order.
    static QList<CalEvent> events(const QList<TaskItem>& tasks, const QDateTime& now);
    // The same from the list's rows, each read only for what the calendar shows; an item's source
    // is its row, read whole when it is opened.
    static QList<CalEvent> events(const QList<QJsonObject>& rows, const QDateTime& now);
    // Whole 24-hour days since the due date of an overdue task; 0 otherwise.
    static qint64 daysOverdue(const TaskItem& task, const QDateTime& now);
    // Completed, cancelled and rejected tasks open read-only.
    static bool isReadOnly(const TaskItem& task);

Q_SIGNALS:
    void changed();

private:
    void continueOverdue();
    [[nodiscard]] QCoro::Task<std::optional<QString>> applyChange(QCoro::Task<QJsonObject> call);

    TaskView m_view;
    EntityListState* m_list;
    std::optional<QString> m_priority;
    std::optional<qint64> m_assignee;
    std::optional<TaskCounts> m_counts;
    LoadGuard m_countsGuard{this};
    LoadGuard m_actions{this};
};

}  // namespace orvo
