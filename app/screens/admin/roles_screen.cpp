#include "screens/admin/roles_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

RolesScreen::RolesScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rolesScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.company.roles"));
}

}  // namespace orvo
