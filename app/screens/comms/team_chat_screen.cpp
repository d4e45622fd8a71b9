#include "screens/comms/team_chat_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

TeamChatScreen::TeamChatScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("teamChatScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.comms.team_chat"));
}

}  // namespace orvo
