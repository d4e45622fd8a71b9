/*
 * Registers the customer task page and four views of the general task list.
 */
#include "nav/page_table.h"
#include "nav/routes.h"
#include "screens/tasks/customer_tasks_screen.h"
#include "screens/tasks/tasks_screen.h"

namespace orvo::routes {

void registerTasks()
{
    registerPage(QStringLiteral("tasks-customer"), screenOf<CustomerTasksScreen>());
    // The view is fixed in the factory, so moving from tasks-my to tasks-overdue means a new
    // TasksScreen.
    registerPage(QStringLiteral("tasks"), screenOf<TasksScreen>(TaskView::all));
    registerPage(QStringLiteral("tasks-my"), screenOf<TasksScreen>(TaskView::my));
    registerPage(QStringLiteral("tasks-overdue"), screenOf<TasksScreen>(TaskView::overdue));
    registerPage(QStringLiteral("tasks-completed"), screenOf<TasksScreen>(TaskView::completed));
}

}  // namespace orvo::routes
