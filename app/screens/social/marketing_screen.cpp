#include "screens/social/marketing_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

MarketingScreen::MarketingScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("marketingScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.marketing.posts"));
}

}  // namespace orvo
