#include "screens/catalogue/lead_sources_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

LeadSourcesScreen::LeadSourcesScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("leadSourcesScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.contacts.lead_sources"));
}

}  // namespace orvo
