#include "screens/marketing/sms_campaigns_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

SmsCampaignsScreen::SmsCampaignsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("smsCampaignsScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.marketing.sms_campaigns"));
}

}  // namespace orvo
