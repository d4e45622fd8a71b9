#include "screens/admin/integrations_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

IntegrationsScreen::IntegrationsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("integrationsScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.company.integrations"));
}

}  // namespace orvo
