// Custom fields over the stand-in's definitions: the settings page wide and at the window's
// minimum width (run with --user manager for a user without "company.edit"), its add and edit
// dialog, the inline section wide and below its table width, its dialog, and a record form with
// one editor of every kind beside the read-only view of the same values.

#include "screens.h"

#include "task_runner.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/admin/custom_field_settings_screen.h"
#include "screens/admin/custom_field_settings_state.h"
#include "state/app_state.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/custom_fields/custom_fields_cache.h"
#include "widgets/custom_fields/custom_fields_controller.h"
#include "widgets/custom_fields/custom_fields_form.h"
#include "widgets/custom_fields/custom_fields_inline.h"
#include "widgets/custom_fields/custom_fields_inline_state.h"
#include "widgets/custom_fields/custom_fields_view.h"
#include "widgets/layout/field_row_layout.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/ui_helpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

// Registers the pictures of the custom field settings, the inline sections and a record form.
// settingsPage and inlinePage sign in, put their widgets on a host page, wait until the lists have
// loaded, and either save at once or first open the dialog of a field found by name. formPage
// instead loads the definitions before it builds anything, because the form's controller and the
// read-only view take them as constructor arguments. The signed-in user decides whether the inline
// sections can be edited, so the sign-in has to come before they are created.
constexpr int kMinimumWidth = 360;

// Makes the bare page the widgets are placed on. It is returned hidden, so that callers can fill
// its layout before showing it, and the caller owns it with everything parented to it.
std::unique_ptr<QWidget> hostPage(QSize size)
{
    auto page = std::make_unique<QWidget>();
    page->setProperty("surface", QStringLiteral("page"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->resize(size);
    return page;
}

// Waits (at most about five seconds) until `done` holds.
void settleUntil(const std::function<bool()>& done)
{
    // The condition is tested before each pause, so one that already holds costs no time. Running
    // out is not reported, and the callers go on with what has loaded.
    for (int i = 0; i < 100 && !done(); ++i)
        screens::settle(50);
}

bool settingsPage(const QString& dir, const QString& file, QSize size, bool withDialog)
{
    if (!screens::signIn())
        return false;
    std::unique_ptr<QWidget> page = hostPage(size);
    auto* column = new QVBoxLayout(page.get());
    column->setContentsMargins(16, 16, 16, 16);
    auto* screen = new CustomFieldSettingsScreen(QStringLiteral("customer"), QStringLiteral("nav.settings.customerFields"), page.get());
    column->addWidget(screen);
    page->show();
    QApplication::setActiveWindow(page.get());
    // started() is needed too: before its first load the list is not loading either, and the wait
    // would end at once on an empty page.
    settleUntil([screen] { return screen->state()->list()->started() && !screen->state()->list()->loading(); });
    if (!withDialog)
        return screens::save(page.get(), dir, file, size);
    // Stays empty when no definition has the name looked for, and the dialog is then opened with
    // an empty object.
    QJsonObject edited;
    for (const QJsonObject& row : screen->state()->list()->rows()) {
        if (asString(row.value(QStringLiteral("field_name"))) == QLatin1String("vip_level"))
            edited = row;
    }
    // The task suspends while the dialog is open. It is held here so that closeDialog can end it
    // before the page and the screen go.
    QCoro::Task<> shown = screen->openDialog(edited);
    screens::settle(300);
    const bool ok = screens::save(page.get(), dir, file, size);
    screens::closeDialog(page.get(), std::move(shown));
    return ok;
}

bool inlinePage(const QString& dir, const QString& file, QSize size, bool withDialog)
{
    if (!screens::signIn())
        return false;
    std::unique_ptr<QWidget> page = hostPage(size);
    auto* column = new QVBoxLayout(page.get());
    column->setContentsMargins(16, 16, 16, 16);
    // Read after the sign-in, since the permission belongs to the current user; a user without it
    // gets both sections read-only in the same layout.
    const bool canEdit = AppState::instance().can(QStringLiteral("company.edit"));
    auto* customers = new CustomFieldsInlineSection(CustomFieldsInlineOptions::customers(canEdit), page.get());
    auto* products = new CustomFieldsInlineSection(CustomFieldsInlineOptions::products(canEdit), page.get());
    // Has no parent yet; the scroll area below takes it over. The layout also moves both sections
    // from the page to this widget, and its order, not the order of creation, puts products above
    // customers.
    auto* sections = new QWidget;
    auto* sectionColumn = new QVBoxLayout(sections);
    sectionColumn->setContentsMargins(0, 0, 0, 0);
    sectionColumn->setSpacing(16);
    sectionColumn->addWidget(products);
    sectionColumn->addWidget(customers);
    // Takes up the spare height, so that the sections stay at the top instead of being spread over
    // the page.
    sectionColumn->addStretch(1);
    column->addWidget(ui::plainScrollArea(sections, page.get()));
    page->show();
    QApplication::setActiveWindow(page.get());
    // Each section loads its own definitions, so both must be done before the picture.
    settleUntil([&] { return !customers->state()->loading() && !products->state()->loading(); });
    screens::settle(200);
    if (!withDialog)
        return screens::save(page.get(), dir, file, size);
    QJsonObject edited;
    // Searches the customer rows only, so the dialog always belongs to the customer section even
    // though products stand above it.
    for (const QJsonObject& row : customers->state()->rows()) {
        if (asString(row.value(QStringLiteral("field_name"))) == QLatin1String("interests"))
            edited = row;
    }
    QCoro::Task<> shown = customers->openDialog(edited);
    screens::settle(300);
    const bool ok = screens::save(page.get(), dir, file, size);
    screens::closeDialog(page.get(), std::move(shown));
    return ok;
}

// One value of every kind, as a customer record might carry them.
const char* const kValues = R"({"preferred_language": "English", "vip_level": "Gold", "newsletter": true,
    "notes_extra": "Prefers calls after 17:00.\nPays by card.", "employees": "42", "credit_limit": "1500.50",
    "birthday": "1988-04-12", "last_visit": "2025-03-04 10:30:00", "interests": ["Tea", "Spices"],
    "website": "https://ararat-trade.example", "billing_email": "billing@ararat-trade.example",
    "office_phone": "010 55 66 77", "location": {"lat": 40.1811, "lng": 44.5136}, "brand_color": "#1E88E5",
    "contract_file": "https://files.example/contract.pdf", "company_size": "old value of a retired field"})";

bool formPage(const QString& dir, const QString& file, QSize size)
{
    if (!screens::signIn())
        return false;
    // Pages can share one process and its cache, so the definitions are dropped first and load
    // afresh instead of coming from an earlier page.
    CustomFieldsCache::invalidate(QStringLiteral("customer"));
    // Blocks until the definitions are in, which is why this page needs no polling later.
    const QList<CustomFieldDef> defs = test::runTask(CustomFieldsCache::load(QStringLiteral("customer")));
    // Malformed JSON would give an empty object here, and the editors would show no values rather
    // than report an error.
    const QJsonObject values = QJsonDocument::fromJson(QByteArray(kValues)).object();
    // Declared before the page, so it is destroyed after it. The form keeps a pointer to this
    // controller, and swapping the two declarations would leave that pointer dangling while the
    // form is torn down.
    CustomFieldsController controller(defs, values);
    std::unique_ptr<QWidget> page = hostPage(size);
    // The form and the read-only view side by side, one under the other in a narrow window.
    auto* row = new FieldRowLayout(page.get(), 16);
    row->setContentsMargins(16, 16, 16, 16);
    // Puts a widget in a card owned by the page. The stretch after the content keeps it at the top
    // when the card is taller than it needs.
    const auto card = [&page](QWidget* content) {
        auto* frame = new QWidget(page.get());
        frame->setProperty("surface", QStringLiteral("card"));
        frame->setAttribute(Qt::WA_StyledBackground);
        auto* inner = new QVBoxLayout(frame);
        inner->setContentsMargins(16, 8, 16, 16);
        inner->addWidget(content);
        inner->addStretch(1);
        return frame;
    };
    row->addWidget(card(new CustomFieldsForm(&controller)), 3);
    // At a width of 1100 both cards are added; at 360 the read-only view is left out and the form
    // stands alone. The view gets the same values directly, not through the controller.
    if (size.width() > 700)
        row->addWidget(card(new CustomFieldsView(defs, values)), 2, Qt::AlignTop);
    page->show();
    QApplication::setActiveWindow(page.get());
    return screens::save(page.get(), dir, file, size);
}

}  // namespace

ORVO_SCREEN_PAGE("customer-custom-fields", [](const QString& dir, const QString& file) {
    return settingsPage(dir, file, screens::kWindowSize, false);
});
ORVO_SCREEN_PAGE("customer-custom-fields-narrow", [](const QString& dir, const QString& file) {
    // The smallest width the window allows, with the same height as the dialog page.
    return settingsPage(dir, file, QSize(kMinimumWidth, 880), false);
});
ORVO_SCREEN_PAGE("customer-custom-fields-dialog", [](const QString& dir, const QString& file) {
    return settingsPage(dir, file, QSize(1100, 880), true);
});
ORVO_SCREEN_PAGE("custom-fields-inline", [](const QString& dir, const QString& file) {
    return inlinePage(dir, file, screens::kWindowSize, false);
});
ORVO_SCREEN_PAGE("custom-fields-inline-narrow", [](const QString& dir, const QString& file) {
    return inlinePage(dir, file, QSize(560, 880), false);
});
ORVO_SCREEN_PAGE("custom-fields-inline-dialog", [](const QString& dir, const QString& file) {
    return inlinePage(dir, file, QSize(1100, 880), true);
});
ORVO_SCREEN_PAGE("custom-fields-form", [](const QString& dir, const QString& file) {
    // Much taller than a normal window, to give the editors of every kind room in one picture
    // without scrolling.
    return formPage(dir, file, QSize(1100, 1500));
});
ORVO_SCREEN_PAGE("custom-fields-form-narrow", [](const QString& dir, const QString& file) {
    return formPage(dir, file, QSize(kMinimumWidth, 1500));
});
