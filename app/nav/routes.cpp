/*
 * Fills the page table area by area; the areas use different route keys, so no call replaces
 * another's screen.
 */
#include "nav/routes.h"

namespace orvo::routes {

void registerAll()
{
    registerHome();
    registerContacts();
    registerSales();
    registerTasks();
    registerAutomation();
    registerCatalogue();
    registerWarehouse();
    registerComms();
    registerTelephony();
    registerMarketing();
    registerSocial();
    registerWebsite();
    registerReports();
    registerAdmin();
}

}  // namespace orvo::routes
