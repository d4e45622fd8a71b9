#pragma once

#include "screens/tasks/tasks_state.h"
#include "widgets/list/json_rows_model.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace orvo {

class ChipStrip;
class ElidedLabel;
class LoadMoreRow;
class LoadStateView;
class ResponsiveTable;
class ScheduleCalendar;
class StatCardsRow;

// The internal tasks of one view: "tasks" (all), "tasks-my", "tasks-overdue" and
// "tasks-completed". Counts, filters, the week calendar and the rows, added page by page.
class TasksScreen : public QWidget {
    Q_OBJECT
public:
    explicit TasksScreen(TaskView view, QWidget* parent = nullptr);

    TaskView view() const { return m_state->view(); }
    TasksState* state() const { return m_state; }
    ResponsiveTable* table() const { return m_table; }

    // The narrowest list area that shows the rows as a table.
    static constexpr int kTableWidth = 820;

    [[nodiscard]] QCoro::Task<> openTask(TaskItem task);
    [[nodiscard]] QCoro::Task<> openForm(std::optional<TaskItem> task);
    [[nodiscard]] QCoro::Task<> changeStatus(qint64 taskId, QString status);
    [[nodiscard]] QCoro::Task<> confirmDelete(TaskItem task);

private:
    void render();
    void relabel();
    void renderChips();
    void renderFilters();
    void renderMore();
    void openMenu(const TaskItem& task, QPoint at);
    QWidget* taskTile(const QJsonObject& row, QWidget* parent);
    QList<TableColumnDef> columns();

    TasksState* m_state;
    ElidedLabel* m_title;
    QPushButton* m_newTask;
    QToolButton* m_refresh;
    QWidget* m_chips;
    ChipStrip* m_chipStrip;
    QString m_chipsShown;
    QStackedLayout* m_stack;
    LoadStateView* m_loadState;
    StatCardsRow* m_stats;
    QComboBox* m_priority;
    QComboBox* m_assignee;
    QLabel* m_priorityLabel;
    QLabel* m_assigneeLabel;
    ScheduleCalendar* m_calendar;
    // The rows and the minute the week strip was made for: a page renders on every change of its
    // state, and reading a long answer into the strip again each time costs more than the page.
    QList<QJsonObject> m_calendarRows;
    qint64 m_calendarMinute = -1;
    ResponsiveTable* m_table;
    QLabel* m_empty;
    LoadMoreRow* m_more;
};

}  // namespace orvo
