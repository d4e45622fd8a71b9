// The customer page with the stand-in's first customer: overview, a record tab and the
// communications timeline (logged and social entries, pictures, files, a scheduled action), wide;
// and the communications page of its own, narrow. Opened directly: no list opens them yet.

#include "screens.h"

#include "screens/sales/communications_state.h"
#include "screens/sales/communications_tab.h"
#include "screens/sales/contact_communications_screen.h"
#include "screens/sales/customer_detail_screen.h"
#include "screens/sales/customer_detail_state.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/entity_list_view.h"

#include <QDeadlineTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

constexpr qint64 kCustomer = 1178;
constexpr QSize kNarrow(400, 860);

// Checks `done` every 50 ms for up to 10 seconds. It reports nothing on a timeout: the caller goes
// on and saves what is there. A condition that already holds costs just the final 400 ms.
void waitFor(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        screens::settle(50);
    // Pictures arrive after their rows.
    screens::settle(400);
}

// `tab` is the index in the tab bar, and the type of the view behind it decides what to wait for.
// A view of neither type below is saved without a further wait, and `scrolled` matters just for
// the communications timeline.
bool renderCustomer(const QString& dir, const QString& file, int tab, bool scrolled = false)
{
    if (!screens::signIn())
        return false;
    auto screen = std::make_unique<CustomerDetailScreen>(kCustomer);
    screen->resize(screens::kWindowSize);
    screen->show();
    CustomerDetailState* state = screen->state();
    waitFor([state] { return !state->loading(); });
    screen->tabBar()->setCurrentIndex(tab);
    QWidget* view = screen->tabView(tab);
    // A list that has not started is not loading either, so started() keeps the wait from ending
    // too early. Rows or an error must follow as well; a list that loads empty without an error
    // therefore uses up the full 10 seconds.
    if (auto* list = qobject_cast<EntityListView*>(view))
        waitFor([list] { return list->state()->started() && !list->state()->loading() && (!list->state()->rows().isEmpty() || list->state()->error()); });
    if (auto* timeline = qobject_cast<CommunicationsTab*>(view)) {
        // The timeline has a loading state of its own, apart from the customer's, so it needs a
        // second wait. Scrolling comes after it because the scroll bar's maximum depends on the
        // entries laid out.
        waitFor([timeline] { return !timeline->state()->loading(); });
        if (scrolled) {
            // The older entries: scheduled actions, files, an undated one.
            if (auto* area = timeline->findChild<QScrollArea*>())
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        }
    }
    return screens::save(screen.get(), dir, file);
}

}  // namespace

ORVO_SCREEN_PAGE("customer-detail", [](const QString& dir, const QString& file) { return renderCustomer(dir, file, 0); });

ORVO_SCREEN_PAGE("customer-detail-orders", [](const QString& dir, const QString& file) {
    return renderCustomer(dir, file, 2);
});

ORVO_SCREEN_PAGE("customer-detail-communications", [](const QString& dir, const QString& file) {
    return renderCustomer(dir, file, 5);
});

ORVO_SCREEN_PAGE("customer-detail-communications-older", [](const QString& dir, const QString& file) {
    return renderCustomer(dir, file, 5, true);
});

ORVO_SCREEN_PAGE("contact-communications-narrow", [](const QString& dir, const QString& file) {
    if (!screens::signIn())
        return false;
    auto screen = std::make_unique<ContactCommunicationsScreen>(kCustomer, QStringLiteral("Հայկ Ավագյան"));
    screen->resize(kNarrow);
    screen->show();
    // The state belongs to the timeline inside the screen, so the pointer is good for as long as
    // `screen` lives, which covers the wait.
    CommunicationsState* state = screen->timeline()->state();
    waitFor([state] { return !state->loading(); });
    return screens::save(screen.get(), dir, file, kNarrow);
});
