/*
 * Puts the automation list and the automation runs into the page table as separate screens, with
 * their route keys as identities.
 */
#include "nav/page_table.h"
#include "nav/routes.h"
#include "screens/automation/automation_runs_screen.h"
#include "screens/automation/automations_screen.h"

namespace orvo::routes {

void registerAutomation()
{
    registerPage(QStringLiteral("automations"), screenOf<AutomationsScreen>());
    registerPage(QStringLiteral("automation-runs"), screenOf<AutomationRunsScreen>());
}

}  // namespace orvo::routes
