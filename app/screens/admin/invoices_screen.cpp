#include "screens/admin/invoices_screen.h"

#include "widgets/views/placeholder_page.h"

namespace orvo {

InvoicesScreen::InvoicesScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("invoicesScreen"));
    fillWithPlaceholder(this, QStringLiteral("nav.billing.invoices"));
}

}  // namespace orvo
