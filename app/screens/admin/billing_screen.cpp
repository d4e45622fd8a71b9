#include "screens/admin/billing_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

BillingScreen::BillingScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("billingScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.billing.subscription"));
}

}  // namespace orvo
