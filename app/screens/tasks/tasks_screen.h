#pragma once

#include <QWidget>

namespace orvo {

// The task list views, in declaration order.
enum class TaskView { all, my, overdue, completed };

// The internal tasks: "tasks" (all), "tasks-my", "tasks-overdue" and "tasks-completed".
class TasksScreen : public QWidget {
    Q_OBJECT
public:
    explicit TasksScreen(TaskView view, QWidget* parent = nullptr);

    TaskView view() const { return m_view; }

private:
    TaskView m_view;
};

}  // namespace orvo
