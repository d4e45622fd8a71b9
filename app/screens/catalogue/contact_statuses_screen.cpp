#include "screens/catalogue/contact_statuses_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

ContactStatusesScreen::ContactStatusesScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("contactStatusesScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.contacts.statuses"));
}

}  // namespace orvo
