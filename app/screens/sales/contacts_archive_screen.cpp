#include "screens/sales/contacts_archive_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

ContactsArchiveScreen::ContactsArchiveScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("contactsArchiveScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.company.archive"));
}

}  // namespace orvo
