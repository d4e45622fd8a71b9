#include "screens/home/notifications_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

NotificationsScreen::NotificationsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("notificationsScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.notifications"));
}

}  // namespace orvo
