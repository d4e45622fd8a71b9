#include "screens/admin/company_profile_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

CompanyProfileScreen::CompanyProfileScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("companyProfileScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.company.profile"));
}

}  // namespace orvo
