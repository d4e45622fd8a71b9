#include "screens/admin/team_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

TeamScreen::TeamScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("teamScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.company.users"));
}

}  // namespace orvo
