/*
 * Fills the page table with the administration pages, among them company data, custom fields,
 * roles and billing. Registering stores a factory and builds no screen; when the shell opens a
 * key, screenOf passes the request's parent as the last constructor argument, after the arguments
 * copied here.
 */
#include "nav/page_table.h"
#include "nav/routes.h"
#include "screens/admin/billing_screen.h"
#include "screens/admin/change_batches_screen.h"
#include "screens/admin/company_profile_screen.h"
#include "screens/admin/company_settings_screen.h"
#include "screens/admin/custom_field_settings_screen.h"
#include "screens/admin/integrations_screen.h"
#include "screens/admin/invoices_screen.h"
#include "screens/admin/locations_screen.h"
#include "screens/admin/roles_screen.h"
#include "screens/admin/support_tickets_screen.h"
#include "screens/admin/team_screen.h"

namespace orvo::routes {

void registerAdmin()
{
    registerPage(QStringLiteral("locations"), screenOf<LocationsScreen>());
    registerPage(QStringLiteral("company-profile"), screenOf<CompanyProfileScreen>());
    // This key and product-custom-fields share one screen class, told apart by the first argument.
    // Neither names an identity, so the route key serves as one, and going from customer to
    // product fields builds a new screen instead of keeping the one on show.
    registerPage(QStringLiteral("customer-custom-fields"),
                 screenOf<CustomFieldSettingsScreen>(QStringLiteral("customer"), QStringLiteral("nav.settings.customerFields")));
    registerPage(QStringLiteral("product-custom-fields"),
                 screenOf<CustomFieldSettingsScreen>(QStringLiteral("product"), QStringLiteral("nav.settings.productFields")));
    registerPage(QStringLiteral("company-settings"), screenOf<CompanySettingsScreen>());
    registerPage(QStringLiteral("integrations"), screenOf<IntegrationsScreen>());
    registerPage(QStringLiteral("company-changes"), screenOf<ChangeBatchesScreen>());
    registerPage(QStringLiteral("roles-management"), screenOf<RolesScreen>());
    registerPage(QStringLiteral("users"), screenOf<TeamScreen>());
    registerPage(QStringLiteral("billing"), screenOf<BillingScreen>());
    registerPage(QStringLiteral("billing-invoices"), screenOf<InvoicesScreen>());
    registerPage(QStringLiteral("billing-support"), screenOf<SupportTicketsScreen>());
}

}  // namespace orvo::routes
