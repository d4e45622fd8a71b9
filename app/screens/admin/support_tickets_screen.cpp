#include "screens/admin/support_tickets_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

SupportTicketsScreen::SupportTicketsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("supportTicketsScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.billing.support"));
}

}  // namespace orvo
