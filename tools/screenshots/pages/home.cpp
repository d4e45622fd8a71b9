// The home page over the stand-in's tasks and scheduled actions: wide (week columns, the two
// upcoming cards side by side), narrow (week rows, cards stacked), the month grid, a day's sheet,
// the task and action sheets, and the communication-log sheet in its scheduled-action form.

#include "screens.h"

#include "task_runner.h"

#include "screens/home/dashboard_screen.h"
#include "screens/home/dashboard_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/editors/comm_log_sheet.h"
#include "widgets/views/schedule_calendar.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

// The window at its minimum width, and tall enough to show the stacked week.
constexpr QSize kNarrow(360, 1400);

// The dashboard at `size`, loaded, with `prepare` run on it before the picture.
bool shootDashboard(const QString& dir, const QString& file, QSize size, const std::function<void(DashboardScreen*)>& prepare = {})
{
    if (!screens::signIn())
        return false;
    auto page = std::make_unique<DashboardScreen>();
    page->resize(size);
    page->show();
    QApplication::setActiveWindow(page.get());
    // Up to 40 x 50 = 2000 ms, less if loading ends sooner. A dashboard still loading after that
    // is saved as it stands.
    for (int i = 0; i < 40 && page->state()->loading(); ++i)
        screens::settle(50);
    screens::settle(200);
    if (prepare) {
        // Runs on the loaded page, since the callbacks pick tasks, actions and days from its
        // state. The longer settle after it gives a sheet time to open.
        prepare(page.get());
        screens::settle(500);
    }
    const bool ok = screens::save(page.get(), dir, file, size);
    // The sheets are opened through spawn and nobody answers them. Closing the top one here, with
    // a settle after it, lets its coroutine end before the page it refers to is destroyed.
    if (ModalLayer* layer = ModalLayer::topmost(page.get()))
        layer->closeWithoutValue();
    screens::settle(100);
    return ok;
}

void scrollToCalendar(DashboardScreen* page)
{
    // Keeps a 12 pixel gap above the calendar: at y = 600 the page scrolls to 588.
    if (auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("dashboardScroll")))
        scroll->verticalScrollBar()->setValue(page->calendar()->y() - 12);
}

// A day of the shown month with the most items.
QDate busiestDay(const ScheduleCalendar* calendar)
{
    QHash<QDate, int> count;
    // Days are counted in local time, as a user sees them: an event at 22:30 UTC on the 3rd counts
    // for the 4th in a UTC+4 zone.
    for (const CalEvent& e : calendar->state()->events())
        ++count[e.at.toLocalTime().date()];
    QDate best;
    for (auto it = count.begin(); it != count.end(); ++it) {
        // The first day is taken because `best` starts out invalid; after that just a higher count
        // replaces it. With counts 2, 5 and 5 one of the fives wins, whichever the hash yields
        // first, as QHash keeps no order. Without events the result is an invalid date.
        if (!best.isValid() || it.value() > count.value(best))
            best = it.key();
    }
    return best;
}

}  // namespace

ORVO_SCREEN_PAGE("main", [](const QString& dir, const QString& file) {
    return shootDashboard(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("main-narrow", [](const QString& dir, const QString& file) {
    // The focus is given with the tab reason, as if reached by keyboard, which lets a widget tell
    // it from focus gained by a click.
    return shootDashboard(dir, file, kNarrow, [](DashboardScreen* page) {
        // The first upcoming line has the keyboard focus.
        if (auto* line = page->findChild<QWidget*>(QStringLiteral("upcomingTask")))
            line->setFocus(Qt::TabFocusReason);
        scrollToCalendar(page);
    });
});

ORVO_SCREEN_PAGE("main-month", [](const QString& dir, const QString& file) {
    return shootDashboard(dir, file, screens::kWindowSize, [](DashboardScreen* page) {
        page->calendar()->state()->setMonthView(true);
        scrollToCalendar(page);
    });
});

ORVO_SCREEN_PAGE("main-day-sheet", [](const QString& dir, const QString& file) {
    return shootDashboard(dir, file, screens::kWindowSize, [](DashboardScreen* page) {
        ScheduleCalendar* calendar = page->calendar();
        calendar->state()->setMonthView(true);
        scrollToCalendar(page);
        // Picked after the switch to the month view, from the events the calendar's state holds at
        // that point.
        const QDate day = busiestDay(calendar);
        // The calendar and the day are passed as parameters, not captured. The lambda object is a
        // temporary that is gone once this statement ends, while the coroutine runs on; parameters
        // are copied into the coroutine's frame, captures would dangle.
        spawn([](ScheduleCalendar* c, QDate d) -> QCoro::Task<> {
            co_await ScheduleCalendar::showDaySheet(c, d, orvo::calendar::eventsOn(c->state()->events(), d));
        }(calendar, day));
    });
});

ORVO_SCREEN_PAGE("main-task-sheet", [](const QString& dir, const QString& file) {
    return shootDashboard(dir, file, screens::kWindowSize, [](DashboardScreen* page) {
        // Measured against the current time, so which task is shown depends on when the tool runs.
        // With nothing upcoming no sheet opens and the plain dashboard is saved.
        const QList<TaskItem> upcoming = dashboard::upcomingTasks(page->state()->tasks(), QDateTime::currentDateTime());
        if (!upcoming.isEmpty())
            spawn(page->openTask(upcoming.first()));
    });
});

ORVO_SCREEN_PAGE("main-action-sheet", [](const QString& dir, const QString& file) {
    return shootDashboard(dir, file, screens::kWindowSize, [](DashboardScreen* page) {
        // Chosen like the task above, but openAction takes the id where openTask takes the whole
        // item.
        const QList<ScheduledAction> upcoming = dashboard::upcomingActions(page->state()->actions(), QDateTime::currentDateTime());
        if (!upcoming.isEmpty())
            spawn(page->openAction(upcoming.first().id));
    });
});

namespace {

// The sheet in its scheduled-action form, filled in, over a page of `size`.
bool shootCommLog(const QString& dir, const QString& file, QSize size)
{
    if (!screens::signIn())
        return false;
    std::unique_ptr<QWidget> page = screens::hostPage();
    page->resize(size);
    // The sheet's task stays unfinished while the sheet is open. It is held here so that
    // closeDialog can end it after the picture, with the page still alive.
    QCoro::Task<bool> shown = openCommLogSheet(page.get(), 1000);
    screens::settle(300);
    // The sheet is looked up inside the top layer after the settle has given it time to appear. If
    // it is not found, nothing is filled in and the page is saved as it is.
    if (ModalLayer* layer = ModalLayer::topmost(page.get())) {
        if (auto* sheet = layer->findChild<CommLogSheet*>()) {
            sheet->state()->setActionType(QStringLiteral("scheduled_action"));
            sheet->state()->setChannel(QStringLiteral("phone"));
            // Set relative to today, so the action lies in the future on whatever day the tool
            // runs.
            sheet->state()->setScheduledAt(QDateTime(QDate::currentDate().addDays(1), QTime(10, 30)));
            sheet->state()->setNotifyAll(false);
            // Looked up after notify-all is switched off. Index 1 is the sheet's second checkbox,
            // and value() gives null instead of failing when there are fewer than two, in which
            // case no worker is ticked.
            if (auto* first = sheet->findChildren<QCheckBox*>().value(1))
                first->setChecked(true);
            // The fields are found by object name, so a rename in the sheet has to be repeated
            // here and in the focus call below.
            sheet->findChild<QLineEdit*>(QStringLiteral("subject"))->setText(QStringLiteral("Contract renewal call"));
            sheet->findChild<QPlainTextEdit*>(QStringLiteral("details"))
                ->setPlainText(QStringLiteral("Discuss the 2026 terms and the volume discount."));
            sheet->state()->addFiles({QStringLiteral("/tmp/contract-draft-2026.pdf"), QStringLiteral("/tmp/price-list.xlsx")});
            screens::focusForPicture(sheet->findChild<QLineEdit*>(QStringLiteral("subject")));
        }
    }
    screens::settle(300);
    const bool ok = screens::save(page.get(), dir, file, size);
    // The picture's result is already in `ok`, so closing the sheet cannot change what is
    // returned.
    screens::closeDialog(page.get(), std::move(shown));
    return ok;
}

}  // namespace

ORVO_SCREEN_PAGE("comm-log-sheet-dialog", [](const QString& dir, const QString& file) {
    return shootCommLog(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("comm-log-sheet-dialog-narrow", [](const QString& dir, const QString& file) {
    return shootCommLog(dir, file, QSize(360, 800));
});
