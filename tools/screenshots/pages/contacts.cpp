// The contact lists with the stand-in's contacts: all contacts (also with the filter panel open),
// leads with their statistic cards and customers with their money columns, wide (tables) and
// narrow (cards).

#include "screens.h"

#include "screens/contacts/contacts_screen.h"
#include "screens/contacts/contacts_state.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_pane.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScrollBar>

#include <memory>
#include <optional>

using namespace orvo;

namespace {

constexpr QSize kNarrow(420, 860);

// Waits until the first page is in and, on the customer list, its money figures have come.
void waitForRows(ContactsScreen* screen)
{
    QDeadlineTimer deadline(10000);
    ContactsState* state = screen->state();
    const auto done = [state] {
        if (state->list()->loading() || state->list()->rows().isEmpty())
            return false;
        if (!state->isCustomerList())
            return true;
        const QList<Contact> rows = state->rows();
        return state->financeOf(rows.last().id).has_value();
    };
    while (!done() && !deadline.hasExpired())
        screens::settle(50);
}

bool render(const QString& dir, const QString& file, std::optional<QString> type, std::optional<QString> titleKey, QSize size,
            bool filtersOpen = false)
{
    if (!screens::signIn())
        return false;
    auto screen = std::make_unique<ContactsScreen>(std::move(type), std::move(titleKey));
    screen->setAttribute(Qt::WA_StyledBackground);
    screen->setProperty("surface", QStringLiteral("page"));
    screen->resize(size);
    screen->show();
    waitForRows(screen.get());
    if (filtersOpen) {
        ContactsState* state = screen->state();
        state->toggleFilters();
        state->setTextFilter(ContactsState::TextFilter::company, QStringLiteral("Trade"));
        state->setCampaign(1);
        state->addCfRow();
        state->setCfRowField(0, QStringLiteral("vip_level"));
        state->setCfRowValue(0, QStringLiteral("Gold"));
        screens::settle(600);
        waitForRows(screen.get());
    }
    if (!screens::save(screen.get(), dir, file, size))
        return false;
    if (screen->state()->isCustomerList()) {
        // The money columns lie to the right of the custom fields: a second picture scrolled to them.
        if (TablePane* middle = screen->table() ? screen->table()->middlePane() : nullptr) {
            middle->horizontalScrollBar()->setValue(middle->horizontalScrollBar()->maximum());
            return screens::save(screen.get(), dir, file + QStringLiteral("-money"), size);
        }
    }
    return true;
}

const QString kLeads = QStringLiteral("lead");
const QString kCustomers = QStringLiteral("customer");

}  // namespace

ORVO_SCREEN_PAGE("contacts-all", [](const QString& dir, const QString& file) {
    return render(dir, file, std::nullopt, std::nullopt, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("contacts-all-filters", [](const QString& dir, const QString& file) {
    return render(dir, file, std::nullopt, std::nullopt, screens::kWindowSize, true);
});

ORVO_SCREEN_PAGE("contacts-all-narrow", [](const QString& dir, const QString& file) {
    return render(dir, file, std::nullopt, std::nullopt, kNarrow);
});

ORVO_SCREEN_PAGE("contacts-leads", [](const QString& dir, const QString& file) {
    return render(dir, file, kLeads, QStringLiteral("nav.contacts.leads"), screens::kWindowSize);
});

ORVO_SCREEN_PAGE("contacts-leads-narrow", [](const QString& dir, const QString& file) {
    return render(dir, file, kLeads, QStringLiteral("nav.contacts.leads"), kNarrow);
});

ORVO_SCREEN_PAGE("contacts-customers", [](const QString& dir, const QString& file) {
    return render(dir, file, kCustomers, QStringLiteral("nav.customers.all"), screens::kWindowSize);
});

ORVO_SCREEN_PAGE("contacts-customers-narrow", [](const QString& dir, const QString& file) {
    return render(dir, file, kCustomers, QStringLiteral("nav.customers.all"), kNarrow);
});
