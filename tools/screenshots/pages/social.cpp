// The channel accounts page over the stand-in's accounts: wide and at the narrowest window, as
// the author and as a user who may only read them, the account form (a new Facebook account with
// its instructions; a stored one with its secrets masked), the webhook dialog, the AI rules sheet
// and the rule dialog with a template applied.

#include "screens.h"

#include "app_fixture.h"
#include "task_runner.h"

#include "screens/social/account_rules.h"
#include "screens/social/rule_form_view.h"
#include "screens/social/rules_sheet.h"
#include "screens/social/social_accounts_screen.h"
#include "screens/social/social_accounts_state.h"
#include "state/app_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"

#include <QApplication>
#include <QJsonObject>
#include <QPushButton>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

constexpr QSize kNarrow(360, 780);

bool shootAccounts(const QString& dir, const QString& file, QSize size,
                   const std::function<void(SocialAccountsScreen*)>& prepare = {})
{
    if (!screens::signIn())
        return false;
    test::controlOk(*screens::server(), QStringLiteral("social-accounts-reset"));
    auto page = std::make_unique<SocialAccountsScreen>();
    SocialAccountsScreen* raw = page.get();
    std::function<void()> work;
    if (prepare)
        work = [raw, prepare] { prepare(raw); };
    return screens::shootPage(raw, dir, file, size, [raw] { return raw->state()->loading(); }, work);
}

// The page as a user without the right to manage accounts (the shell opens it only with the
// right, so it is built directly); the run's user is signed in again afterwards.
bool shootAsReader(const QString& dir, const QString& file, QSize size)
{
    if (!screens::signIn())
        return false;
    test::runTask(AppState::instance().logout());
    bool ok = test::signInAt(*screens::server(), QStringLiteral("channelview@orvo.example"), QStringLiteral("channelview1234"));
    screens::applyLanguage();
    if (ok)
        ok = shootAccounts(dir, file, size);
    test::runTask(AppState::instance().logout());
    ok = screens::signIn() && ok;
    screens::applyLanguage();
    return ok;
}

QJsonObject storedAccount(SocialAccountsScreen* page, qint64 id)
{
    const QJsonObject* account = page->state()->account(id);
    return account ? *account : QJsonObject{{QStringLiteral("id"), id}};
}

void applyTemplate(RuleFormView* form)
{
    const RuleGroupDef* group = social::ruleGroup(QStringLiteral("assign_contact_to"));
    form->state()->applyVariation(*group, group->variations.constFirst());
}

}  // namespace

ORVO_SCREEN_PAGE("social-accounts", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("social-accounts-narrow", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, kNarrow);
});

ORVO_SCREEN_PAGE("social-accounts-reader", [](const QString& dir, const QString& file) {
    return shootAsReader(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("social-accounts-reader-narrow", [](const QString& dir, const QString& file) {
    return shootAsReader(dir, file, kNarrow);
});

ORVO_SCREEN_PAGE("social-accounts-new-dialog", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, screens::kWindowSize, [](SocialAccountsScreen* page) { spawn(page->openForm(std::nullopt)); });
});

ORVO_SCREEN_PAGE("social-accounts-edit-dialog", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, screens::kWindowSize,
                         [](SocialAccountsScreen* page) { spawn(page->openForm(storedAccount(page, 1))); });
});

ORVO_SCREEN_PAGE("social-accounts-edit-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, kNarrow, [](SocialAccountsScreen* page) { spawn(page->openForm(storedAccount(page, 4))); });
});

ORVO_SCREEN_PAGE("social-accounts-webhook-dialog", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, screens::kWindowSize, [](SocialAccountsScreen* page) { spawn(page->showWebhookInfo(1)); });
});

ORVO_SCREEN_PAGE("social-accounts-rules-dialog", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, screens::kWindowSize,
                         [](SocialAccountsScreen* page) { spawn(page->openRules(storedAccount(page, 1))); });
});

ORVO_SCREEN_PAGE("social-accounts-rule-dialog", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, screens::kWindowSize, [](SocialAccountsScreen* page) {
        spawn(page->openRules(storedAccount(page, 1)));
        screens::settle(600);
        ModalLayer* sheetLayer = ModalLayer::topmost(page);
        auto* sheet = sheetLayer ? sheetLayer->findChild<RulesSheet*>() : nullptr;
        if (!sheet)
            return;
        spawn(sheet->edit(std::nullopt));
        screens::settle(400);
        ModalLayer* top = ModalLayer::topmost(page);
        if (auto* form = top ? top->findChild<RuleFormView*>() : nullptr)
            applyTemplate(form);
    });
});
