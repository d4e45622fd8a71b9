#include "screens/marketing/viber_campaigns_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

ViberCampaignsScreen::ViberCampaignsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("viberCampaignsScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.marketing.viber_campaigns"));
}

}  // namespace orvo
