// The customer actions page over the stand-in's scheduled actions: wide (table), narrow (cards),
// the detail of an unread action, and the form: a new action, and an edit with its worker chips.

#include "screens.h"

#include "task_runner.h"

#include "screens/tasks/customer_tasks_screen.h"
#include "screens/tasks/scheduled_action_form_sheet.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/responsive_table.h"

#include <QApplication>
#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

// The size the narrow pictures use for both the page and the saved file. At 360 wide the list
// turns into cards, and the 1400 height leaves room for a column of them.
constexpr QSize kNarrow(360, 1400);

// Builds a fresh page, waits for its data, lets `prepare` scroll it or open a dialog, then saves.
// `prepare` gets a borrowed pointer; the page belongs to this function and dies when it returns,
// so nothing started on it may outlive the call.
bool shootCustomerTasks(const QString& dir, const QString& file, QSize size,
                        const std::function<void(CustomerTasksScreen*)>& prepare = {})
{
    if (!screens::signIn())
        return false;
    auto page = std::make_unique<CustomerTasksScreen>();
    page->resize(size);
    page->show();
    QApplication::setActiveWindow(page.get());
    // Waits at most 40 x 50 = 2000 ms and stops as soon as loading ends. Running out of turns is
    // not a failure: the page is then saved in whatever state it has reached.
    for (int i = 0; i < 40 && page->state()->loading(); ++i)
        screens::settle(50);
    screens::settle(200);
    if (prepare) {
        prepare(page.get());
        screens::settle(500);
    }
    const bool ok = screens::save(page.get(), dir, file, size);
    // A dialog opened by `prepare` is still waiting for an answer here. It is closed after the
    // picture but before the page is destroyed, and the settle below gives its coroutine time to
    // finish while the page still exists.
    if (ModalLayer* layer = ModalLayer::topmost(page.get()))
        layer->closeWithoutValue();
    screens::settle(100);
    return ok;
}

void scrollToList(CustomerTasksScreen* page)
{
    // Leaves 80 pixels above the table in view: a table at y = 500 scrolls to 420. The scroll bar
    // clamps the value, so a table at y = 50 simply stays at the top.
    if (auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("customerTasksScroll")))
        scroll->verticalScrollBar()->setValue(page->table()->y() - 80);
}

// The first unread action, else the first one.
qint64 unreadAction(const CustomerTasksScreen* page)
{
    for (const ScheduledAction& a : page->state()->items()) {
        // An unread action without message text is passed over, so that the detail has a body to
        // show.
        if (!a.isRead && !a.messageBody.isEmpty())
            return a.id;
    }
    // An empty list gives 0, which the caller hands on to showDetail as the id.
    return page->state()->items().isEmpty() ? 0 : page->state()->items().first().id;
}

}  // namespace

ORVO_SCREEN_PAGE("tasks-customer", [](const QString& dir, const QString& file) {
    return shootCustomerTasks(dir, file, screens::kWindowSize, scrollToList);
});

ORVO_SCREEN_PAGE("tasks-customer-top", [](const QString& dir, const QString& file) {
    return shootCustomerTasks(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("tasks-customer-narrow", [](const QString& dir, const QString& file) {
    return shootCustomerTasks(dir, file, kNarrow, [](CustomerTasksScreen* page) {
        page->state()->setRange(QStringLiteral("upcoming"));
        scrollToList(page);
    });
});

ORVO_SCREEN_PAGE("tasks-customer-dialog", [](const QString& dir, const QString& file) {
    // spawn starts the detail without waiting for it to be answered, so `prepare` returns with the
    // dialog open, ready for the picture.
    return shootCustomerTasks(dir, file, screens::kWindowSize,
                              [](CustomerTasksScreen* page) { spawn(page->showDetail(unreadAction(page))); });
});

ORVO_SCREEN_PAGE("tasks-customer-form", [](const QString& dir, const QString& file) {
    return shootCustomerTasks(dir, file, screens::kWindowSize, [](CustomerTasksScreen* page) {
        std::optional<ScheduledAction> edited;
        for (const ScheduledAction& a : page->state()->items()) {
            // Named workers are needed for the chips to show, so actions that notify everybody do
            // not qualify. The loop runs on after a match: with two matching actions the later one
            // is edited, and with none `edited` stays empty.
            if (!a.notifyAllWorkers && a.notifyWorkerIds.size() >= 2 && !a.messageBody.isEmpty())
                edited = a;
        }
        spawn(page->openForm(edited));
    });
});

ORVO_SCREEN_PAGE("tasks-customer-form-new", [](const QString& dir, const QString& file) {
    if (!screens::signIn())
        return false;
    std::unique_ptr<QWidget> page = screens::hostPage(kNarrow);
    // The task is kept in a variable because the form stays open until it is answered; closeDialog
    // takes the task over once the picture is saved.
    QCoro::Task<bool> shown = showScheduledActionForm(page.get(), std::nullopt, std::nullopt);
    screens::settle(300);
    const bool ok = screens::save(page.get(), dir, file, kNarrow);
    screens::closeDialog(page.get(), std::move(shown));
    return ok;
});

// The actions failing to load: the error state with Retry, wide and narrow.
static bool shootCustomerTasksError(const QString& dir, const QString& file, QSize size)
{
    if (!screens::signIn())
        return false;
    const QString path = QStringLiteral("/customer-interactions/communications");
    // Planted before the page exists, so that the page's first load of this path meets the
    // failure.
    screens::failNext(path, 1, QStringLiteral("Service unavailable"));
    const bool ok = shootCustomerTasks(dir, file, size);
    // Runs whether or not the picture was saved, so that a failure nobody consumed cannot spill
    // into the next page's requests.
    screens::dropPlantedFailures(path);
    return ok;
}

ORVO_SCREEN_PAGE("tasks-customer-error", [](const QString& dir, const QString& file) {
    return shootCustomerTasksError(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("tasks-customer-error-narrow", [](const QString& dir, const QString& file) {
    return shootCustomerTasksError(dir, file, QSize(360, 760));
});
