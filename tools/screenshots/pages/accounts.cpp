// The e-mail and PBX account pages as the inbox, the call log and the integrations hub push
// them: full pages with their own title bar and back button, wide and at the narrowest window.

#include "screens.h"

#include "screens/comms/email_accounts_screen.h"
#include "screens/shell/pushed_pages.h"
#include "screens/telephony/pbx_accounts_screen.h"
#include "utils/spawn.h"

using namespace orvo;

namespace {

constexpr QSize kNarrowest(360, 640);

bool renderPushed(const QString& dir, const QString& file, QSize size, PageBuilder build)
{
    if (!screens::signIn())
        return false;
    std::unique_ptr<QWidget> host = screens::hostPage(size);
    spawn(pushOwnHeaderPage(host.get(), std::move(build)));
    screens::settle();
    const bool ok = screens::save(host.get(), dir, file, size);
    PageStack::of(host.get())->closeAll();
    screens::settle(50);
    return ok;
}

PageBuilder emailAccounts()
{
    return [](PushedPage&) -> QWidget* { return new EmailAccountsScreen; };
}

PageBuilder pbxAccounts()
{
    return [](PushedPage&) -> QWidget* { return new PbxAccountsScreen; };
}

}  // namespace

ORVO_SCREEN_PAGE("email-accounts", [](const QString& dir, const QString& file) {
    return renderPushed(dir, file, screens::kWindowSize, emailAccounts());
});

ORVO_SCREEN_PAGE("email-accounts-narrow", [](const QString& dir, const QString& file) {
    return renderPushed(dir, file, kNarrowest, emailAccounts());
});

ORVO_SCREEN_PAGE("pbx-accounts", [](const QString& dir, const QString& file) {
    return renderPushed(dir, file, screens::kWindowSize, pbxAccounts());
});

ORVO_SCREEN_PAGE("pbx-accounts-narrow", [](const QString& dir, const QString& file) {
    return renderPushed(dir, file, kNarrowest, pbxAccounts());
});
