// The reference lists over the stand-in's rows: contact statuses, lead sources, product
// categories and tags, each wide (the table) and at the window's minimum width (entries with
// their buttons); the status form with its colour chooser open over it, the category form editing
// a sub-category, and the tag form with its colour field.

#include "screens.h"

#include "screens/catalogue/contact_statuses_screen.h"
#include "screens/catalogue/lead_sources_screen.h"
#include "screens/catalogue/product_categories_screen.h"
#include "screens/catalogue/product_tags_screen.h"
#include "screens/catalogue/reference_list_state.h"
#include "screens/catalogue/reference_list_view.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"

#include <QApplication>
#include <QJsonObject>
#include <QLineEdit>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

// Renders the four reference lists and their forms through one template, shoot(), which works for
// a screen whose state() offers a list(). It signs in, shows the screen as its own window, waits
// for rows, runs the optional prepare step, saves, and closes the dialogs still open. The prepare
// lambdas spawn a form and may then act inside its layer, which is why they settle before looking
// for it.
constexpr QSize kNarrow(360, 880);

// Reads the id through QVariant, so a number and a numeric string both match. Without a match it
// falls back to the first row, and for an empty list to an empty object, so a form may open on
// another row than the one asked for.
QJsonObject rowWithId(ReferenceListState* state, qint64 id)
{
    for (const QJsonObject& row : state->list()->rows()) {
        if (row.value(QStringLiteral("id")).toVariant().toLongLong() == id)
            return row;
    }
    return state->list()->rows().value(0);
}

// The screen at `size`, loaded, with `prepare` run on it before the picture.
template <typename Screen>
bool shoot(const QString& dir, const QString& file, QSize size, const std::function<void(Screen*)>& prepare = {})
{
    if (!screens::signIn())
        return false;
    auto page = std::make_unique<Screen>();
    page->setProperty("surface", QStringLiteral("page"));
    // A QWidget subclass paints a style sheet background only with this attribute, which the
    // surface property set above may select.
    page->setAttribute(Qt::WA_StyledBackground);
    page->resize(size);
    page->show();
    // Qt gives keyboard focus only within the active window, which matters for pages that picture
    // a focused field.
    QApplication::setActiveWindow(page.get());
    EntityListState* list = page->state()->list();
    // Rows are awaited too, so a list that stays empty uses up all 60 rounds and is then pictured
    // empty.
    for (int i = 0; i < 60 && (!list->started() || list->loading() || list->rows().isEmpty()); ++i)
        screens::settle(50);
    screens::settle(150);
    if (prepare) {
        prepare(page.get());
        screens::settle(300);
    }
    const bool ok = screens::save(page.get(), dir, file, size);
    // A prepare step can leave several layers, such as a colour chooser over its form. They are
    // closed from the top down, with a settle after each so that the layer can go before topmost
    // is asked again.
    while (ModalLayer* layer = ModalLayer::topmost(page.get())) {
        layer->closeWithoutValue();
        screens::settle(100);
    }
    return ok;
}

}  // namespace

ORVO_SCREEN_PAGE("contacts-statuses", [](const QString& dir, const QString& file) {
    return shoot<ContactStatusesScreen>(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("contacts-statuses-narrow", [](const QString& dir, const QString& file) {
    return shoot<ContactStatusesScreen>(dir, file, kNarrow);
});

ORVO_SCREEN_PAGE("contacts-statuses-color-dialog", [](const QString& dir, const QString& file) {
    return shoot<ContactStatusesScreen>(dir, file, screens::kWindowSize, [](ContactStatusesScreen* page) {
        // The form stays open until shoot() closes it, so its task is spawned; waiting for it here
        // would hold up the picture.
        spawn(page->form(rowWithId(page->state(), 5)));
        screens::settle(250);
        if (ModalLayer* layer = ModalLayer::topmost(page)) {
            // Called by name through the meta-object, so the bar's own class need not be known
            // here.
            if (auto* bar = layer->findChild<QWidget*>(QStringLiteral("statusColorBar")))
                QMetaObject::invokeMethod(bar, "click");
        }
    });
});

ORVO_SCREEN_PAGE("contacts-lead-sources", [](const QString& dir, const QString& file) {
    return shoot<LeadSourcesScreen>(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("contacts-lead-sources-narrow", [](const QString& dir, const QString& file) {
    return shoot<LeadSourcesScreen>(dir, file, kNarrow);
});

ORVO_SCREEN_PAGE("contacts-lead-sources-dialog", [](const QString& dir, const QString& file) {
    // Passing nullopt opens the form without a row, unlike the other forms here, which get a
    // stored one.
    return shoot<LeadSourcesScreen>(dir, file, kNarrow, [](LeadSourcesScreen* page) { spawn(page->form(std::nullopt)); });
});

ORVO_SCREEN_PAGE("products-categories", [](const QString& dir, const QString& file) {
    return shoot<ProductCategoriesScreen>(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("products-categories-narrow", [](const QString& dir, const QString& file) {
    return shoot<ProductCategoriesScreen>(dir, file, kNarrow);
});

ORVO_SCREEN_PAGE("products-categories-dialog", [](const QString& dir, const QString& file) {
    return shoot<ProductCategoriesScreen>(dir, file, screens::kWindowSize, [](ProductCategoriesScreen* page) {
        spawn(page->form(rowWithId(page->state(), 8)));
    });
});

ORVO_SCREEN_PAGE("products-tags", [](const QString& dir, const QString& file) {
    return shoot<ProductTagsScreen>(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("products-tags-narrow", [](const QString& dir, const QString& file) {
    return shoot<ProductTagsScreen>(dir, file, kNarrow);
});

ORVO_SCREEN_PAGE("products-tags-dialog", [](const QString& dir, const QString& file) {
    return shoot<ProductTagsScreen>(dir, file, screens::kWindowSize, [](ProductTagsScreen* page) {
        spawn(page->form(rowWithId(page->state(), 4)));
        screens::settle(250);
        if (ModalLayer* layer = ModalLayer::topmost(page)) {
            if (auto* hex = layer->findChild<QLineEdit*>(QStringLiteral("colorHex"))) {
                screens::focusForPicture(hex);
                // With everything selected, insert replaces the old text instead of adding to it.
                // A stored #112233 would thus become #f5, a colour only half typed.
                hex->selectAll();
                hex->insert(QStringLiteral("#f5"));
            }
        }
    });
});
