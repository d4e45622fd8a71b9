#include "screens/automation/automations_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

AutomationsScreen::AutomationsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("automationsScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.automation.tasks"));
}

}  // namespace orvo
