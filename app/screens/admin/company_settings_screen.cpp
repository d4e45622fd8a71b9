#include "screens/admin/company_settings_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

CompanySettingsScreen::CompanySettingsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("companySettingsScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.company.settings"));
}

}  // namespace orvo
