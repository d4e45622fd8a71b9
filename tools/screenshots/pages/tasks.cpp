// The internal task list over the stand-in's tasks: wide (the table), narrow (rows with their
// channels and menu button), the overdue view, the form of a new task and of a stored one, and
// the read-only detail of a finished task.

#include "screens.h"

#include "screens/tasks/task_detail_view.h"
#include "screens/tasks/tasks_screen.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/entity_list_state.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

constexpr QSize kNarrow(360, 760);  // the narrowest window

bool shootTasks(const QString& dir, const QString& file, TaskView view, QSize size,
                const std::function<void(TasksScreen*)>& prepare = {})
{
    if (!screens::signIn())
        return false;
    auto page = std::make_unique<TasksScreen>(view);
    page->resize(size);
    page->show();
    QApplication::setActiveWindow(page.get());
    for (int i = 0; i < 60 && (page->state()->list()->loading() || !page->state()->counts()); ++i)
        screens::settle(50);
    screens::settle(300);
    if (prepare) {
        prepare(page.get());
        screens::settle(700);
    }
    const bool ok = screens::save(page.get(), dir, file, size);
    if (ModalLayer* layer = ModalLayer::topmost(page.get()))
        layer->closeWithoutValue();
    screens::settle(100);
    return ok;
}

// The first loaded task that `wanted` accepts.
std::optional<TaskItem> firstTask(TasksScreen* page, const std::function<bool(const TaskItem&)>& wanted)
{
    for (const TaskItem& task : page->state()->tasks())
        if (wanted(task))
            return task;
    return std::nullopt;
}

}  // namespace

ORVO_SCREEN_PAGE("tasks", [](const QString& dir, const QString& file) {
    return shootTasks(dir, file, TaskView::all, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("tasks-narrow", [](const QString& dir, const QString& file) {
    // Scrolled down to the rows, with the keyboard on the first row's menu.
    return shootTasks(dir, file, TaskView::all, kNarrow, [](TasksScreen* page) {
        if (auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("tasksScroll")))
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        if (auto* menu = page->findChild<QToolButton*>(QStringLiteral("taskMenuButton")))
            menu->setFocus(Qt::TabFocusReason);
    });
});

ORVO_SCREEN_PAGE("tasks-overdue", [](const QString& dir, const QString& file) {
    return shootTasks(dir, file, TaskView::overdue, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("tasks-form-dialog", [](const QString& dir, const QString& file) {
    return shootTasks(dir, file, TaskView::all, screens::kWindowSize, [](TasksScreen* page) {
        if (const std::optional<TaskItem> task = firstTask(page, [](const TaskItem& t) { return t.reminderAt && t.isOpen(); }))
            spawn(page->openForm(*task));
    });
});

ORVO_SCREEN_PAGE("tasks-form-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootTasks(dir, file, TaskView::all, kNarrow, [](TasksScreen* page) { spawn(page->openForm(std::nullopt)); });
});

ORVO_SCREEN_PAGE("tasks-detail-dialog", [](const QString& dir, const QString& file) {
    return shootTasks(dir, file, TaskView::completed, screens::kWindowSize, [](TasksScreen* page) {
        if (const std::optional<TaskItem> task = firstTask(page, [](const TaskItem&) { return true; }))
            spawn(showTaskDetail(page, *task));
    });
});

// The first page and the four counts failing: the error state with Retry, wide and narrow (there
// with the keyboard on Retry).
static bool shootTasksError(const QString& dir, const QString& file, QSize size)
{
    if (!screens::signIn())
        return false;
    screens::failNext(QStringLiteral("/tasks"), 5, QStringLiteral("Service unavailable"));
    const auto focusRetry = [](TasksScreen* page) {
        if (auto* retry = page->findChild<QPushButton*>(QStringLiteral("retryButton")))
            retry->setFocus(Qt::TabFocusReason);
    };
    const bool ok = shootTasks(dir, file, TaskView::all, size, size.width() < 400 ? focusRetry : std::function<void(TasksScreen*)>{});
    screens::dropPlantedFailures(QStringLiteral("/tasks"));
    return ok;
}

ORVO_SCREEN_PAGE("tasks-error", [](const QString& dir, const QString& file) {
    return shootTasksError(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("tasks-error-narrow", [](const QString& dir, const QString& file) {
    return shootTasksError(dir, file, kNarrow);
});
