// The customer records lists over the stand-in's records: each kind wide (statistics, filter
// button, the deliveries' date chip) and narrow, a row menu open, the configured status picker,
// the filter panel of the deliveries, and the activity log as a table and as a timeline.

#include "screens.h"

#include "screens/sales/customer_records_screen.h"
#include "screens/sales/customer_records_state.h"
#include "utils/spawn.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/filter_bar.h"
#include "widgets/dialogs/modal_layer.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>

#include <cstdio>
#include <functional>
#include <memory>

using namespace orvo;

namespace {

// The size of the narrow pictures; shootRecords() uses it for the page itself and again for
// save().
constexpr QSize kNarrow(480, 880);

using Prepare = std::function<void(CustomerRecordsScreen*)>;

// The page of `kind` at `size`, loaded, with `prepare` run on it before the picture. An open row
// menu is a window of its own, so it is drawn onto the page's picture where it stands.
bool shootRecords(const QString& dir, const QString& file, RecordKind kind, QSize size, const Prepare& prepare = {})
{
    if (!screens::signIn())
        return false;
    auto page = std::make_unique<CustomerRecordsScreen>(kind);
    page->resize(size);
    page->show();
    // Qt gives keyboard focus to widgets of the active window only.
    QApplication::setActiveWindow(page.get());
    // Waits for rows as well as for the end of loading, since a page just shown may have neither
    // begun nor finished. A list that stays empty uses up all 60 rounds and is then saved empty.
    for (int i = 0; i < 60 && (page->state()->list()->rows().isEmpty() || page->state()->list()->loading()); ++i)
        screens::settle(50);
    if (prepare) {
        prepare(page.get());
        // `prepare` may have changed what is listed and set off another load. Empty rows are no
        // reason to wait this time, because a filter such as the date may rightly match nothing.
        for (int i = 0; i < 40 && page->state()->list()->loading(); ++i)
            screens::settle(50);
        // Time for a panel, menu or dialog opened by `prepare` to appear.
        screens::settle(300);
    }
    bool ok = false;
    // Null for the pages that never open a row menu; they take the plain save() below.
    QMenu* menu = page->findChild<QMenu*>(QStringLiteral("recordRowMenu"));
    // Once hidden, the menu fails the next test too, so an inspecting run goes through
    // screens::save().
    if (menu && menu->isVisible() && screens::inspecting())
        menu->hide();  // the check looks at the page under it
    if (menu && menu->isVisible()) {
        QPixmap shot = page->grab();
        {
            // The inner block ends the painter before the pixmap is saved; a pixmap should not be
            // used elsewhere while it is being painted on.
            QPainter painter(&shot);
            // The menu is a top-level window, so its pos() is in screen coordinates and has to be
            // brought into the page's. With the page at (100, 50) and the menu at (700, 450) it is
            // drawn at (600, 400).
            painter.drawPixmap(page->mapFromGlobal(menu->pos()), menu->grab());
        }
        const QString path = QDir(dir).filePath(file + QStringLiteral(".png"));
        ok = shot.save(path);
        // This branch writes the file without screens::save(), so it reports the result itself.
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
        menu->close();
    } else {
        ok = screens::save(page.get(), dir, file, size);
    }
    // Closes a dialog that `prepare` left open, such as the status picker, as if nothing had been
    // chosen. The settle after it lets the waiting task finish while the page still exists.
    if (ModalLayer* layer = ModalLayer::topmost(page.get()))
        layer->closeWithoutValue();
    screens::settle(100);
    return ok;
}

// An index past the last row gives an empty object, so a short list does not stop the run here.
QJsonObject rowAt(CustomerRecordsScreen* page, int index) { return page->state()->list()->rows().value(index); }

// The menu of the third row, where its button stands in the table.
void openMenu(CustomerRecordsScreen* page)
{
    // Index 2 is the third row. The point is given in screen coordinates, which shootRecords()
    // later turns back into the page's when it draws the menu.
    page->openRowMenu(rowAt(page, 2), page->mapToGlobal(QPoint(page->width() - 200, 400)));
}

}  // namespace

ORVO_SCREEN_PAGE("customer-requests", [](const QString& dir, const QString& file) {
    return shootRecords(dir, file, RecordKind::requests, screens::kWindowSize);
});
ORVO_SCREEN_PAGE("customer-requests-narrow", [](const QString& dir, const QString& file) {
    return shootRecords(dir, file, RecordKind::requests, kNarrow);
});
ORVO_SCREEN_PAGE("customer-requests-menu", [](const QString& dir, const QString& file) {
    return shootRecords(dir, file, RecordKind::requests, screens::kWindowSize, openMenu);
});
ORVO_SCREEN_PAGE("customer-orders", [](const QString& dir, const QString& file) {
    return shootRecords(dir, file, RecordKind::orders, screens::kWindowSize);
});
ORVO_SCREEN_PAGE("customer-orders-narrow", [](const QString& dir, const QString& file) {
    return shootRecords(dir, file, RecordKind::orders, kNarrow);
});
ORVO_SCREEN_PAGE("customer-orders-status-dialog", [](const QString& dir, const QString& file) {
    // changeStatus() waits for the user's choice, so it is spawned and not awaited: `prepare` can
    // return and the picture be taken with the picker open.
    return shootRecords(dir, file, RecordKind::orders, screens::kWindowSize,
                        [](CustomerRecordsScreen* page) { spawn(page->state()->changeStatus(rowAt(page, 0))); });
});
ORVO_SCREEN_PAGE("customer-deliveries", [](const QString& dir, const QString& file) {
    return shootRecords(dir, file, RecordKind::deliveries, screens::kWindowSize, [](CustomerRecordsScreen* page) {
        // Set after the first load; the second wait in shootRecords() covers the reload for the
        // new date.
        page->state()->setScheduledDate(QStringLiteral("2025-03-07"));
    });
});
ORVO_SCREEN_PAGE("customer-deliveries-narrow", [](const QString& dir, const QString& file) {
    return shootRecords(dir, file, RecordKind::deliveries, kNarrow);
});
ORVO_SCREEN_PAGE("customer-deliveries-filters", [](const QString& dir, const QString& file) {
    return shootRecords(dir, file, RecordKind::deliveries, screens::kWindowSize, [](CustomerRecordsScreen* page) {
        // Where there is no filter bar the page is saved without the panel.
        if (FilterBar* bar = page->list()->filterBar())
            bar->openPanel();
    });
});
ORVO_SCREEN_PAGE("customer-transactions", [](const QString& dir, const QString& file) {
    return shootRecords(dir, file, RecordKind::transactions, screens::kWindowSize);
});
ORVO_SCREEN_PAGE("customer-transactions-narrow", [](const QString& dir, const QString& file) {
    return shootRecords(dir, file, RecordKind::transactions, kNarrow);
});
ORVO_SCREEN_PAGE("customer-transactions-menu", [](const QString& dir, const QString& file) {
    return shootRecords(dir, file, RecordKind::transactions, kNarrow, [](CustomerRecordsScreen* page) {
        // On the narrow page, 480 wide, the menu is placed at x = 280, beside the first row.
        page->openRowMenu(rowAt(page, 0), page->mapToGlobal(QPoint(page->width() - 200, 300)));
    });
});
ORVO_SCREEN_PAGE("customer-activity-log", [](const QString& dir, const QString& file) {
    return shootRecords(dir, file, RecordKind::activityLog, screens::kWindowSize);
});
ORVO_SCREEN_PAGE("customer-activity-log-timeline", [](const QString& dir, const QString& file) {
    // The switch to the timeline is made on a page already loaded as a table.
    return shootRecords(dir, file, RecordKind::activityLog, screens::kWindowSize,
                        [](CustomerRecordsScreen* page) { page->state()->setTimeline(true); });
});
ORVO_SCREEN_PAGE("customer-activity-log-narrow", [](const QString& dir, const QString& file) {
    return shootRecords(dir, file, RecordKind::activityLog, kNarrow,
                        [](CustomerRecordsScreen* page) { page->state()->setTimeline(true); });
});
