#include "screens/social/social_accounts_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

SocialAccountsScreen::SocialAccountsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("socialAccountsScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.marketing.social"));
}

}  // namespace orvo
