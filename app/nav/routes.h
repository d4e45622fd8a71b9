#pragma once

// One registration function per area, each in its own file (routes_<area>.cpp), so that an area
// changes its pages without touching another area's file. registerAll calls them all.

namespace orvo::routes {

void registerAll();

void registerHome();
void registerContacts();
void registerSales();
void registerTasks();
void registerAutomation();
void registerCatalogue();
void registerWarehouse();
void registerComms();
void registerTelephony();
void registerMarketing();
void registerSocial();
void registerWebsite();
void registerReports();
void registerAdmin();

}  // namespace orvo::routes
