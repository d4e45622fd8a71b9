// The warehouse list over the stand-in's warehouses with its stock counters, wide (the table)
// and narrow (rows with their menu button), the row menu, the form editing the default warehouse,
// and the seed dialog with a few products chosen and a quantity typed.

#include "screens.h"

#include "screens/warehouse/warehouses_screen.h"
#include "screens/warehouse/warehouses_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

constexpr QSize kNarrow(480, 880);

// The list at `size`, loaded, with `prepare` run on it before the picture.
bool shootWarehouses(const QString& dir, const QString& file, QSize size,
                     const std::function<void(WarehousesScreen*)>& prepare = {})
{
    if (!screens::signIn())
        return false;
    auto page = std::make_unique<WarehousesScreen>();
    page->resize(size);
    page->show();
    QApplication::setActiveWindow(page.get());
    for (int i = 0; i < 40 && (page->state()->list()->rows().isEmpty() || !page->state()->dashboard()); ++i)
        screens::settle(50);
    screens::settle(200);
    if (prepare) {
        prepare(page.get());
        screens::settle(600);
    }
    const bool ok = screens::save(page.get(), dir, file, size);
    if (ModalLayer* layer = ModalLayer::topmost(page.get()))
        layer->closeWithoutValue();
    screens::settle(100);
    return ok;
}

QJsonObject firstRow(WarehousesScreen* page) { return page->state()->list()->rows().value(0); }

// The seed dialog with a few products chosen and a quantity typed.
void seedDialog(WarehousesScreen* page)
{
    spawn(page->seed(firstRow(page)));
    screens::settle(600);
    ModalLayer* layer = ModalLayer::topmost(page);
    if (!layer)
        return;
    QList<QCheckBox*> boxes;
    for (QCheckBox* box : layer->findChildren<QCheckBox*>()) {
        if (box->isEnabled() && box->property("productId").isValid())
            boxes << box;
    }
    for (int i = 0; i < 3 && i < boxes.size(); ++i)
        boxes[i]->setChecked(true);
    if (!boxes.isEmpty()) {
        const qint64 id = boxes.first()->property("productId").toLongLong();
        if (auto* qty = layer->findChild<QLineEdit*>(QStringLiteral("qty-%1").arg(id))) {
            screens::focusForPicture(qty);
            qty->selectAll();
            qty->insert(QStringLiteral("25"));
        }
    }
}

}  // namespace

ORVO_SCREEN_PAGE("warehouse-list", [](const QString& dir, const QString& file) {
    return shootWarehouses(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("warehouse-list-narrow", [](const QString& dir, const QString& file) {
    return shootWarehouses(dir, file, kNarrow, [](WarehousesScreen* page) {
        if (auto* more = page->findChild<QToolButton*>(QStringLiteral("rowMenu")))
            more->setFocus(Qt::TabFocusReason);
    });
});

ORVO_SCREEN_PAGE("warehouse-list-form-dialog", [](const QString& dir, const QString& file) {
    return shootWarehouses(dir, file, screens::kWindowSize, [](WarehousesScreen* page) {
        spawn(page->form(firstRow(page)));
    });
});

ORVO_SCREEN_PAGE("warehouse-list-form-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootWarehouses(dir, file, kNarrow, [](WarehousesScreen* page) { spawn(page->form(std::nullopt)); });
});

ORVO_SCREEN_PAGE("warehouse-list-seed-dialog", [](const QString& dir, const QString& file) {
    return shootWarehouses(dir, file, screens::kWindowSize, seedDialog);
});

ORVO_SCREEN_PAGE("warehouse-list-seed-dialog-narrow", [](const QString& dir, const QString& file) {
    return shootWarehouses(dir, file, kNarrow, seedDialog);
});
