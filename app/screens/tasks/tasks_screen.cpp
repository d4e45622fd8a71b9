#include "screens/tasks/tasks_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

namespace {

QString titleKeyOf(TaskView view)
{
    switch (view) {
    case TaskView::all: return QStringLiteral("nav.tasks.internal");
    case TaskView::my: return QStringLiteral("nav.tasks.my");
    case TaskView::overdue: return QStringLiteral("nav.tasks.overdue");
    case TaskView::completed: return QStringLiteral("nav.tasks.completed");
    }
    return {};
}

}  // namespace

TasksScreen::TasksScreen(TaskView view, QWidget* parent) : QWidget(parent), m_view(view)
{
    setObjectName(QStringLiteral("tasksScreen"));
    fillWithPlaceholder(this, titleKeyOf(view));
}

}  // namespace orvo
