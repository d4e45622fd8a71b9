#include "screens/comms/social_messages_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

SocialMessagesScreen::SocialMessagesScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("socialMessagesScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.comms.social"));
}

}  // namespace orvo
