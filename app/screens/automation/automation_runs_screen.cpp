#include "screens/automation/automation_runs_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

AutomationRunsScreen::AutomationRunsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("automationRunsScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.automation.runs"));
}

}  // namespace orvo
