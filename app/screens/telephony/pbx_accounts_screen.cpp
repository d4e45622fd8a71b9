#include "screens/telephony/pbx_accounts_screen.h"

#include "screens/shell/pushed_pages.h"
#include "widgets/dialogs/back_button.h"
#include "widgets/views/placeholder_page.h"

namespace orvo {

PbxAccountsScreen::PbxAccountsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pbxAccountsScreen"));
    BackButton* back = fillWithPushedPlaceholder(this, QStringLiteral("pbx.title"));
    connect(back, &BackButton::backRequested, this, [this] { closePage(this); });
}

}  // namespace orvo
