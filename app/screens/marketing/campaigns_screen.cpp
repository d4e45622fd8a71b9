#include "screens/marketing/campaigns_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

CampaignsScreen::CampaignsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("campaignsScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.marketing.campaigns"));
}

}  // namespace orvo
