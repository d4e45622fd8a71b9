/*
 * Registers team chat, the email inbox and social messages; their factories carry no arguments, so
 * a screen receives just its parent.
 */
#include "nav/page_table.h"
#include "nav/routes.h"
#include "screens/comms/email_screen.h"
#include "screens/comms/social_messages_screen.h"
#include "screens/comms/team_chat_screen.h"

namespace orvo::routes {

void registerComms()
{
    registerPage(QStringLiteral("team-chat"), screenOf<TeamChatScreen>());
    registerPage(QStringLiteral("email-inbox"), screenOf<EmailScreen>());
    registerPage(QStringLiteral("social-messages"), screenOf<SocialMessagesScreen>());
}

}  // namespace orvo::routes
