/*
 * Registers the reports page under one key, which is also its identity.
 */
#include "nav/page_table.h"
#include "nav/routes.h"
#include "screens/reports/reports_screen.h"

namespace orvo::routes {

void registerReports()
{
    registerPage(QStringLiteral("reports"), screenOf<ReportsScreen>());
}

}  // namespace orvo::routes
