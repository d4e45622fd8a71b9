/*
 * Registers the campaign pages and one template page per channel, the latter sharing a single
 * screen class.
 */
#include "nav/page_table.h"
#include "nav/routes.h"
#include "screens/marketing/campaigns_screen.h"
#include "screens/marketing/email_campaigns_screen.h"
#include "screens/marketing/sms_campaigns_screen.h"
#include "screens/marketing/templates_screen.h"
#include "screens/marketing/viber_campaigns_screen.h"

namespace orvo::routes {

void registerMarketing()
{
    registerPage(QStringLiteral("marketing-campaigns"), screenOf<CampaignsScreen>());
    registerPage(QStringLiteral("marketing-email-campaigns"), screenOf<EmailCampaignsScreen>());
    registerPage(QStringLiteral("marketing-viber-campaigns"), screenOf<ViberCampaignsScreen>());
    registerPage(QStringLiteral("marketing-sms-campaigns"), screenOf<SmsCampaignsScreen>());
    for (const char* channel : {"email", "sms", "viber"}) {
        const QString name = QString::fromLatin1(channel);
        // For "sms" the key is templates-sms and the identity tpl-sms, so changing channel builds
        // a new screen. The factory holds its own copy of the name, which ends with this pass of
        // the loop.
        registerPage(QStringLiteral("templates-") + name, screenOf<TemplatesScreen>(name), QStringLiteral("tpl-") + name);
    }
}

}  // namespace orvo::routes
