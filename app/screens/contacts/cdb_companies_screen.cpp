#include "screens/contacts/cdb_companies_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

CdbCompaniesScreen::CdbCompaniesScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cdbCompaniesScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.contacts.import_leads"));
}

}  // namespace orvo
