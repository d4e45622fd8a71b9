#include "screens/reports/reports_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

ReportsScreen::ReportsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("reportsScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.automation.reports"));
}

}  // namespace orvo
