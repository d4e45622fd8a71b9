// The PBX administration over the stand-in's accounts: the page wide (a table) and at the
// narrowest window (cards), the account form for a new account, for the VIVA account with its
// numbers and for the Ucom account (no PBX interface part), and the AI rule form with its template
// catalogue. Run with --user pbxviewer for the page of someone who may not change the accounts
// (the webhook secret masked, no buttons).

#include "screens.h"

#include "screens/telephony/pbx_account_form_sheet.h"
#include "screens/telephony/pbx_accounts_screen.h"
#include "screens/telephony/pbx_accounts_state.h"
#include "utils/spawn.h"

#include <QJsonObject>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

constexpr QSize kNarrow(360, 780);

bool shootAccounts(const QString& dir, const QString& file, QSize size,
                   const std::function<void(PbxAccountsScreen*)>& prepare = {})
{
    if (!screens::signIn())
        return false;
    auto page = std::make_unique<PbxAccountsScreen>();
    PbxAccountsScreen* screen = page.get();
    const auto loading = [screen] { return screen->state()->loading(); };
    std::function<void()> then;
    if (prepare)
        then = [screen, prepare] {
            prepare(screen);
            screens::settle(600);
        };
    return screens::shootPage(page.get(), dir, file, size, loading, then);
}

std::optional<QJsonObject> listed(const QList<QJsonObject>& rows, int index)
{
    return index < rows.size() ? std::optional<QJsonObject>(rows.at(index)) : std::nullopt;
}

}  // namespace

ORVO_SCREEN_PAGE("pbx-accounts", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("pbx-accounts-narrow", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, kNarrow);
});

ORVO_SCREEN_PAGE("pbx-account-new-dialog", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, screens::kWindowSize, [](PbxAccountsScreen* page) { spawn(page->openAccountForm(std::nullopt)); });
});

ORVO_SCREEN_PAGE("pbx-account-edit-dialog", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, screens::kWindowSize, [](PbxAccountsScreen* page) {
        if (std::optional<QJsonObject> account = listed(page->state()->accounts(), 0))
            spawn(page->openAccountForm(*account));
    });
});

// The same form scrolled down to the account's numbers and the new-number row.
ORVO_SCREEN_PAGE("pbx-account-numbers-dialog", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, screens::kWindowSize, [](PbxAccountsScreen* page) {
        if (std::optional<QJsonObject> account = listed(page->state()->accounts(), 0))
            spawn(page->openAccountForm(*account));
        screens::settle(400);
        auto* form = page->window()->findChild<PbxAccountFormSheet*>();
        for (QWidget* w = form; w; w = w->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(w)) {
                area->ensureWidgetVisible(form->addNumberButton());
                break;
            }
        }
    });
});

ORVO_SCREEN_PAGE("pbx-account-ucom-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, kNarrow, [](PbxAccountsScreen* page) {
        if (std::optional<QJsonObject> account = listed(page->state()->accounts(), 1))
            spawn(page->openAccountForm(*account));
    });
});

ORVO_SCREEN_PAGE("pbx-rule-new-dialog", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, screens::kWindowSize, [](PbxAccountsScreen* page) { spawn(page->openRuleForm(std::nullopt)); });
});

ORVO_SCREEN_PAGE("pbx-rule-edit-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, kNarrow, [](PbxAccountsScreen* page) {
        if (std::optional<QJsonObject> rule = listed(page->state()->rules(), 2))
            spawn(page->openRuleForm(*rule));
    });
});
