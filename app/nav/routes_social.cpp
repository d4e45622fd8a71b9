/*
 * Registers the posts page and the social accounts page; marketing-posts is set here, apart from
 * the other marketing- keys.
 */
#include "nav/page_table.h"
#include "nav/routes.h"
#include "screens/social/marketing_screen.h"
#include "screens/social/social_accounts_screen.h"

namespace orvo::routes {

void registerSocial()
{
    registerPage(QStringLiteral("marketing-posts"), screenOf<MarketingScreen>());
    registerPage(QStringLiteral("social-accounts"), screenOf<SocialAccountsScreen>());
}

}  // namespace orvo::routes
