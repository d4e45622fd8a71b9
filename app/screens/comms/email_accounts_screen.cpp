#include "screens/comms/email_accounts_screen.h"

#include "screens/shell/pushed_pages.h"
#include "widgets/dialogs/back_button.h"
#include "widgets/views/placeholder_page.h"

namespace orvo {

EmailAccountsScreen::EmailAccountsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("emailAccountsScreen"));
    BackButton* back = fillWithPushedPlaceholder(this, QStringLiteral("emailAcc.title"));
    connect(back, &BackButton::backRequested, this, [this] { closePage(this); });
}

}  // namespace orvo
