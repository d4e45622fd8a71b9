#include "screens/tasks/customer_tasks_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

CustomerTasksScreen::CustomerTasksScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("customerTasksScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.tasks.customer"));
}

}  // namespace orvo
