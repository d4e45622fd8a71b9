// The stock pages over the stand-in's data, wide (tables) and narrow (rows): the stock items with
// the reorder editor and the manual movement (also while it is being recorded), the movement
// journal with a day chosen, and the transfers with the detail of a draft and a new transfer of
// two lines.

#include "screens.h"

#include "dev_server.h"

#include "screens/warehouse/warehouse_items_screen.h"
#include "screens/warehouse/warehouse_items_state.h"
#include "screens/warehouse/warehouse_movements_screen.h"
#include "screens/warehouse/warehouse_movements_state.h"
#include "screens/warehouse/transfer_form_state.h"
#include "screens/warehouse/transfer_form_view.h"
#include "screens/warehouse/warehouse_transfers_screen.h"
#include "screens/warehouse/warehouse_transfers_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonObject>
#include <QLineEdit>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

// Registers named pictures of three warehouse pages, all of them taken through the shoot template.
// It signs in, builds the page as a window of its own, waits for its rows and warehouses, runs an
// optional prepare step and saves the picture. The prepare steps drive the page as a user would:
// they start a dialog with spawn, which does not hold them up until it closes, let it settle, then
// find its widgets under the topmost ModalLayer. A step that does not find its widget or row does
// nothing more, and the picture is still taken.
constexpr QSize kNarrow(480, 880);

// The page `Screen` at `size`, loaded, with `prepare` run on it before the picture.
template <typename Screen>
bool shoot(const QString& dir, const QString& file, QSize size, const std::function<void(Screen*)>& prepare = {})
{
    if (!screens::signIn())
        return false;
    auto page = std::make_unique<Screen>();
    // The size is set before show, so the first layout is already the wide or the narrow one.
    page->resize(size);
    page->show();
    // Qt gives keyboard focus only inside the active window, which the steps that focus a field
    // depend on.
    QApplication::setActiveWindow(page.get());
    // Both lists must have entries before the wait ends early. After 40 rounds it goes on
    // regardless, so an empty list delays the picture but does not fail it.
    for (int i = 0; i < 40 && (page->state()->list()->rows().isEmpty() || page->state()->warehouses().isEmpty()); ++i)
        screens::settle(50);
    screens::settle(200);
    if (prepare) {
        prepare(page.get());
        // Gives what prepare started, such as a dialog opening or a list loading again, time to
        // reach the screen.
        screens::settle(800);
    }
    // Saved before the layer is closed, since the dialog belongs in the picture.
    const bool ok = screens::save(page.get(), dir, file, size);
    // An open dialog is ended without a result while its page still exists; the settle after it
    // lets the spawned task finish before the page is destroyed on return.
    if (ModalLayer* layer = ModalLayer::topmost(page.get()))
        layer->closeWithoutValue();
    screens::settle(100);
    return ok;
}

// The first item with reorder data, for the editor.
QJsonObject itemWithReorder(WarehouseItemsScreen* page)
{
    for (const QJsonObject& row : page->state()->list()->rows()) {
        if (!row.value(QStringLiteral("reorder_level")).isNull())
            return row;
    }
    // With no match the first row serves; value(0) gives an empty object when there are no rows,
    // where an index would be out of range.
    return page->state()->list()->rows().value(0);
}

}  // namespace

ORVO_SCREEN_PAGE("warehouse-items", [](const QString& dir, const QString& file) {
    return shoot<WarehouseItemsScreen>(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("warehouse-items-narrow", [](const QString& dir, const QString& file) {
    return shoot<WarehouseItemsScreen>(dir, file, kNarrow);
});

ORVO_SCREEN_PAGE("warehouse-items-reorder-dialog", [](const QString& dir, const QString& file) {
    return shoot<WarehouseItemsScreen>(dir, file, screens::kWindowSize, [](WarehouseItemsScreen* page) {
        spawn(page->editReorder(itemWithReorder(page)));
        screens::settle(400);
        // A refused number shows at its field.
        if (ModalLayer* layer = ModalLayer::topmost(page)) {
            if (auto* cost = layer->findChild<QLineEdit*>(QStringLiteral("cost_price"))) {
                screens::focusForPicture(cost);
                // Selecting first makes the insert replace the stored price instead of adding to
                // it.
                cost->selectAll();
                cost->insert(QStringLiteral("12,5"));
                // QLineEdit emits textEdited only for typing by the user, not for insert, so it is
                // emitted by hand for whatever listens to edits.
                Q_EMIT cost->textEdited(cost->text());
            }
            if (auto* save = layer->findChild<QAbstractButton*>(QStringLiteral("save")))
                save->click();
        }
    });
});

ORVO_SCREEN_PAGE("warehouse-items-adjust-dialog", [](const QString& dir, const QString& file) {
    return shoot<WarehouseItemsScreen>(dir, file, screens::kWindowSize,
                                       [](WarehouseItemsScreen* page) { spawn(page->adjustStock()); });
});

ORVO_SCREEN_PAGE("warehouse-items-adjust-narrow-dialog", [](const QString& dir, const QString& file) {
    return shoot<WarehouseItemsScreen>(dir, file, kNarrow, [](WarehouseItemsScreen* page) { spawn(page->adjustStock()); });
});

ORVO_SCREEN_PAGE("warehouse-movements", [](const QString& dir, const QString& file) {
    return shoot<WarehouseMovementsScreen>(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("warehouse-movements-narrow", [](const QString& dir, const QString& file) {
    return shoot<WarehouseMovementsScreen>(dir, file, kNarrow, [](WarehouseMovementsScreen* page) {
        // Set once the first load is over; the settle after prepare covers the list's change.
        page->state()->setFrom(QDate(2025, 2, 1));
    });
});

ORVO_SCREEN_PAGE("warehouse-transfers", [](const QString& dir, const QString& file) {
    return shoot<WarehouseTransfersScreen>(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("warehouse-transfers-narrow", [](const QString& dir, const QString& file) {
    return shoot<WarehouseTransfersScreen>(dir, file, kNarrow);
});

ORVO_SCREEN_PAGE("warehouse-transfers-detail-dialog", [](const QString& dir, const QString& file) {
    return shoot<WarehouseTransfersScreen>(dir, file, screens::kWindowSize, [](WarehouseTransfersScreen* page) {
        for (const QJsonObject& row : page->state()->list()->rows()) {
            // Takes the first draft whose row carries the source warehouse's name; without one the
            // picture shows the plain list.
            if (row.value(QStringLiteral("status")).toString() == QStringLiteral("draft") &&
                row.contains(QStringLiteral("from_warehouse_name"))) {
                spawn(page->open(row));
                return;
            }
        }
    });
});

ORVO_SCREEN_PAGE("warehouse-transfers-form-dialog", [](const QString& dir, const QString& file) {
    return shoot<WarehouseTransfersScreen>(dir, file, screens::kWindowSize, [](WarehouseTransfersScreen* page) {
        spawn(page->create());
        screens::settle(800);
        if (ModalLayer* layer = ModalLayer::topmost(page)) {
            // Found by type, so the settle before it must be long enough for the spawned form to
            // exist.
            if (auto* form = layer->findChild<TransferFormView*>()) {
                form->state()->addLine(0, QStringLiteral("3"));
                form->state()->addLine(1, QStringLiteral("2.5"));
            }
        }
    });
});

// The movement while the server records it: Save shows its ring and Cancel is off. The answer is
// held back, then refused, so that the stand-in's stock stays as the other pages show it.
ORVO_SCREEN_PAGE("warehouse-items-adjust-saving-dialog", [](const QString& dir, const QString& file) {
    return shoot<WarehouseItemsScreen>(dir, file, screens::kWindowSize, [](WarehouseItemsScreen* page) {
        spawn(page->adjustStock());
        screens::settle(400);
        ModalLayer* layer = ModalLayer::topmost(page);
        // Leaves before anything is planted on the server, where an unused delay and failure would
        // wait for a later request.
        if (!layer)
            return;
        const QString movements = QStringLiteral("/warehouse/movements");
        // Both are planted before the click, on the same path, so they meet the request that Save
        // sends. The 4000 ms must outlast the settle(800) that shoot runs after this step, or the
        // picture would show the refusal instead of the saving state.
        screens::server()->control(QStringLiteral("delay-next"), {{QStringLiteral("ms"), 4000}, {QStringLiteral("path"), movements}});
        screens::server()->control(QStringLiteral("fail-next"), {{QStringLiteral("status"), 409}, {QStringLiteral("path"), movements}});
        if (auto* save = layer->findChild<QAbstractButton*>(QStringLiteral("save")))
            save->click();
    });
});
