// The reports page, wide and narrow; a report's detail sheet with the seeded run, wide and
// narrow; its schedules sheet with the seeded entries and the form. Run with --user manager for
// a user who may only view (no create button, no AI edit, schedules or delete).

#include "screens.h"

#include "app_fixture.h"
#include "task_runner.h"

#include "screens/reports/report_detail_sheet.h"
#include "screens/reports/report_detail_state.h"
#include "screens/reports/report_schedules_sheet.h"
#include "screens/reports/report_schedules_state.h"
#include "screens/reports/reports_screen.h"
#include "screens/reports/reports_state.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/list/entity_list_state.h"

#include <QVBoxLayout>

#include <any>
#include <memory>

using namespace orvo;

namespace {

// The id both sheets are opened with, so the detail and the schedules pictures show the same
// report.
constexpr qint64 kOverviewReport = 1;

// The render functions call this before they build a widget. When it gives false they stop at
// once, with no picture written.
bool start()
{
    if (!screens::signIn())
        return false;
    // After signIn(), never before it: the server pointer is dereferenced here, and signIn() is
    // what starts the server.
    test::controlOk(*screens::server(), QStringLiteral("reports-reset"));
    return true;
}

bool renderList(const QString& dir, const QString& file, QSize size)
{
    if (!start())
        return false;
    std::unique_ptr<QWidget> page = screens::hostPage(size);
    auto* column = new QVBoxLayout(page.get());
    column->setContentsMargins(0, 0, 0, 0);
    auto* screen = new ReportsScreen(page.get());
    column->addWidget(screen);
    screen->show();
    EntityListState* list = screen->state()->list();
    // At most 100 rounds of settle(50). started() is tested as well as loading(), because a list
    // whose first load has not begun is not loading either, and the loop would end on an empty
    // page. When the rounds run out the picture is taken as the page stands.
    for (int i = 0; i < 100 && (!list->started() || list->loading()); ++i)
        screens::settle(50);
    return screens::save(page.get(), dir, file, size);
}

// Hands back the task of a dialog that is still open. The caller keeps it while the picture is
// taken and then moves it into closeDialog().
QCoro::Task<std::any> openDetail(QWidget* page)
{
    ModalOptions options;
    options.fillHeight = true;
    options.showCloseButton = false;
    return showAppModalAny(
        page, [](ModalLayer&) -> QWidget* { return new ReportDetailSheet(kOverviewReport); }, options);
}

bool renderDetail(const QString& dir, const QString& file, QSize size)
{
    if (!start())
        return false;
    std::unique_ptr<QWidget> page = screens::hostPage(size);
    auto shown = openDetail(page.get());
    // Layer and sheet are looked up again in each round, since either may not exist yet. The wait
    // ends once the sheet has its blocks and no run is going on; after 100 rounds the code goes on
    // regardless.
    for (int i = 0; i < 100; ++i) {
        screens::settle(50);
        ModalLayer* layer = ModalLayer::topmost(page.get());
        auto* sheet = layer ? layer->findChild<ReportDetailSheet*>() : nullptr;
        if (sheet && sheet->state()->blocks() && !sheet->state()->running())
            break;
    }
    screens::settle(400);  // the charts' first animation
    const bool ok = screens::save(page.get(), dir, file, size);
    // Closed while the host page still lives, and after the save, whose result was put aside in
    // `ok`.
    screens::closeDialog(page.get(), std::move(shown));
    return ok;
}

bool renderSchedules(const QString& dir, const QString& file, QSize size)
{
    if (!start())
        return false;
    std::unique_ptr<QWidget> page = screens::hostPage(size);
    ModalOptions options;
    options.showCloseButton = false;
    auto shown = showAppModalAny(
        page.get(), [](ModalLayer&) -> QWidget* { return new ReportSchedulesSheet(kOverviewReport); }, options);
    // The same kind of wait as in renderDetail(), but for the schedules, and with a change made to
    // the sheet as soon as they are there.
    for (int i = 0; i < 100; ++i) {
        screens::settle(50);
        ModalLayer* layer = ModalLayer::topmost(page.get());
        auto* sheet = layer ? layer->findChild<ReportSchedulesSheet*>() : nullptr;
        if (sheet && sheet->state()->schedules()) {
            // Ticked only when the schedules have loaded, and once, as the loop ends here. If they
            // never arrive, the sheet is saved without this tick.
            sheet->state()->setTicked(1, true);
            break;
        }
    }
    const bool ok = screens::save(page.get(), dir, file, size);
    screens::closeDialog(page.get(), std::move(shown));
    return ok;
}

}  // namespace

ORVO_SCREEN_PAGE("reports", [](const QString& dir, const QString& file) {
    return renderList(dir, file, screens::kWindowSize);
});

// The narrow size goes to both hostPage() and save(), so the page is laid out at the size it is
// saved at.
ORVO_SCREEN_PAGE("reports-narrow", [](const QString& dir, const QString& file) {
    return renderList(dir, file, QSize(420, 820));
});

ORVO_SCREEN_PAGE("reports-detail", [](const QString& dir, const QString& file) {
    return renderDetail(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("reports-detail-narrow", [](const QString& dir, const QString& file) {
    return renderDetail(dir, file, QSize(420, 820));
});

ORVO_SCREEN_PAGE("reports-schedules", [](const QString& dir, const QString& file) {
    return renderSchedules(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("reports-schedules-narrow", [](const QString& dir, const QString& file) {
    return renderSchedules(dir, file, QSize(420, 820));
});
