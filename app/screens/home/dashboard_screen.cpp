#include "screens/home/dashboard_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

DashboardScreen::DashboardScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.main"));
}

}  // namespace orvo
