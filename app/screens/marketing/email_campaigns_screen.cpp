#include "screens/marketing/email_campaigns_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

EmailCampaignsScreen::EmailCampaignsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("emailCampaignsScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.marketing.email_campaigns"));
}

}  // namespace orvo
