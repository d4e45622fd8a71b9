// The company administration pages over the stand-in's data. Each page family has a section of
// its own below.

#include "screens.h"

#include "screens/admin/billing_screen.h"
#include "screens/admin/billing_state.h"
#include "screens/admin/invoices_screen.h"
#include "screens/admin/locations_screen.h"
#include "screens/admin/locations_state.h"
#include "screens/admin/support_tickets_screen.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/entity_list_state.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

// Renders the administration pages into pictures, one for each ORVO_SCREEN_PAGE registration. A
// registration picks a size and, where the picture needs more than the loaded page, a step that
// sets the focus or opens a form or dialog. It goes through its section's helper, which adds the
// test for "data has arrived", and ends in shootPage, which signs in, builds a fresh page, waits,
// runs the step, saves and clears up. The steps spawn their dialogs without waiting for them, so
// the pauses that follow are what let a dialog appear before the picture is taken.
constexpr QSize kNarrow(360, 780);

// Shows the page `page` at `size` once `ready` holds (at most about five seconds), runs `prepare`
// on it, saves the picture and closes any dialog left open.
template <typename Page>
bool shootPage(const QString& dir, const QString& file, QSize size, const std::function<bool(Page*)>& ready,
               const std::function<void(Page*)>& prepare = {})
{
    if (!screens::signIn())
        return false;
    auto page = std::make_unique<Page>();
    page->resize(size);
    page->show();
    // A Qt widget holds the keyboard focus only in the active window, so the steps that set a
    // focus rely on this.
    QApplication::setActiveWindow(page.get());
    // The test comes before each pause, so a page that is ready at once costs no wait. Running out
    // of the 100 rounds of 50 ms is not a failure: the step and the picture go ahead with whatever
    // the page holds, so a step must cope with missing data.
    for (int i = 0; i < 100 && !ready(page.get()); ++i)
        screens::settle(50);
    screens::settle(200);
    if (prepare) {
        prepare(page.get());
        screens::settle(700);
    }
    const bool ok = screens::save(page.get(), dir, file, size);
    // The topmost layer is looked up anew each round, so stacked dialogs close from the top down:
    // the add-phone dialog first, then the form under it. The page must outlive this loop, as it
    // is destroyed on return.
    while (ModalLayer* layer = ModalLayer::topmost(page.get())) {
        layer->closeWithoutValue();
        screens::settle(100);
    }
    return ok;
}

}  // namespace

// ---- Locations: the cards wide and at the narrowest window, the form of the headquarters with
// its phones, and the add-phone dialog over the form with a number typed.
namespace {

bool locationsLoaded(LocationsScreen* page) { return !page->state()->loading(); }

void editHeadquarters(LocationsScreen* page)
{
    // With no such location nothing opens, and the picture shows the page alone.
    if (const LocationItem* hq = page->state()->location(1))
        spawn(page->openForm(*hq));
}

bool shootLocations(const QString& dir, const QString& file, QSize size,
                    const std::function<void(LocationsScreen*)>& prepare = {})
{
    return shootPage<LocationsScreen>(dir, file, size, locationsLoaded, prepare);
}

void addPhoneOverForm(LocationsScreen* page)
{
    editHeadquarters(page);
    screens::settle(500);
    // May be null when the form did not open; the lookup below then yields no button and nothing
    // is clicked.
    ModalLayer* form = ModalLayer::topmost(page);
    if (auto* add = form ? form->findChild<QPushButton*>(QStringLiteral("addPhone")) : nullptr)
        add->click();
    screens::settle(500);
    ModalLayer* dialog = ModalLayer::topmost(page);
    // If the click opened nothing, the topmost layer is still the form; comparing the two keeps
    // the number from being typed into a field of the form itself.
    if (auto* number = dialog && dialog != form ? dialog->findChild<QLineEdit*>(QStringLiteral("phoneNumber")) : nullptr) {
        screens::focusForPicture(number);  // where a user typing the number has it
        // Goes in at the cursor as typing would, rather than replacing the whole text as setText()
        // does.
        number->insert(QStringLiteral("+374 10 555 177"));
    }
}

}  // namespace

ORVO_SCREEN_PAGE("locations", [](const QString& dir, const QString& file) {
    return shootLocations(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("locations-narrow", [](const QString& dir, const QString& file) {
    return shootLocations(dir, file, kNarrow, [](LocationsScreen* page) {
        if (auto* menu = page->findChild<QToolButton*>(QStringLiteral("locationMenu")))
            menu->setFocus(Qt::TabFocusReason);
    });
});

ORVO_SCREEN_PAGE("locations-form-dialog", [](const QString& dir, const QString& file) {
    return shootLocations(dir, file, screens::kWindowSize, editHeadquarters);
});

ORVO_SCREEN_PAGE("locations-form-narrow-dialog", [](const QString& dir, const QString& file) {
    // Opens the form with no location given, so unlike the wide picture this one does not depend
    // on the headquarters being found.
    return shootLocations(dir, file, kNarrow, [](LocationsScreen* page) { spawn(page->openForm(std::nullopt)); });
});

ORVO_SCREEN_PAGE("locations-phone-dialog", [](const QString& dir, const QString& file) {
    return shootLocations(dir, file, screens::kWindowSize, addPhoneOverForm);
});

ORVO_SCREEN_PAGE("locations-phone-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootLocations(dir, file, kNarrow, addPhoneOverForm);
});

// ---- Billing: Plan & Card wide and narrow, its plan sheet and cancellation dialog, and the
// invoices and support tickets wide (tables) and narrow (rows).
namespace {

bool billingLoaded(BillingScreen* page) { return !page->state()->loading(); }

bool shootBilling(const QString& dir, const QString& file, QSize size, const std::function<void(BillingScreen*)>& prepare = {})
{
    return shootPage<BillingScreen>(dir, file, size, billingLoaded, prepare);
}

// Page appears in no parameter, so callers must name it. Its state() has to offer both started()
// and loading().
template <typename Page>
bool shootAccountList(const QString& dir, const QString& file, QSize size)
{
    return shootPage<Page>(dir, file, size, [](Page* page) {
        // A list that has not started yet counts as not ready, even though it is not loading
        // either.
        return page->state()->started() && !page->state()->loading();
    });
}

}  // namespace

ORVO_SCREEN_PAGE("billing", [](const QString& dir, const QString& file) {
    return shootBilling(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("billing-narrow", [](const QString& dir, const QString& file) {
    return shootBilling(dir, file, kNarrow, [](BillingScreen* page) {
        if (auto* change = page->findChild<QPushButton*>(QStringLiteral("changePlan")))
            change->setFocus(Qt::TabFocusReason);
    });
});

ORVO_SCREEN_PAGE("billing-plans-dialog", [](const QString& dir, const QString& file) {
    return shootBilling(dir, file, screens::kWindowSize, [](BillingScreen* page) { spawn(page->changePlan()); });
});

ORVO_SCREEN_PAGE("billing-plans-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootBilling(dir, file, kNarrow, [](BillingScreen* page) { spawn(page->changePlan()); });
});

ORVO_SCREEN_PAGE("billing-cancel-dialog", [](const QString& dir, const QString& file) {
    return shootBilling(dir, file, screens::kWindowSize, [](BillingScreen* page) { spawn(page->cancelSubscription()); });
});

ORVO_SCREEN_PAGE("billing-cancel-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootBilling(dir, file, kNarrow, [](BillingScreen* page) { spawn(page->cancelSubscription()); });
});

ORVO_SCREEN_PAGE("billing-invoices", [](const QString& dir, const QString& file) {
    return shootAccountList<InvoicesScreen>(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("billing-invoices-narrow", [](const QString& dir, const QString& file) {
    return shootAccountList<InvoicesScreen>(dir, file, kNarrow);
});

ORVO_SCREEN_PAGE("billing-support", [](const QString& dir, const QString& file) {
    return shootAccountList<SupportTicketsScreen>(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("billing-support-narrow", [](const QString& dir, const QString& file) {
    return shootAccountList<SupportTicketsScreen>(dir, file, kNarrow);
});
