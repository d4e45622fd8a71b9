#include "screens/website/website_pages_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

WebsitePagesScreen::WebsitePagesScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("websitePagesScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.marketing.pages"));
}

}  // namespace orvo
