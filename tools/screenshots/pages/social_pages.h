#pragma once
// What the channel accounts pages share: the page over the stand-in's accounts, as the run's
// user or as one who may only read them, and the records and templates the dialogs open with.

#include "screens.h"

#include "app_fixture.h"
#include "task_runner.h"

#include "screens/social/account_rules.h"
#include "screens/social/rule_form_view.h"
#include "screens/social/social_accounts_screen.h"
#include "screens/social/social_accounts_state.h"
#include "state/app_state.h"

#include <QJsonObject>

#include <functional>
#include <memory>

namespace social_pages {

using namespace orvo;

inline constexpr QSize kNarrow(360, 780);

inline bool shootAccounts(const QString& dir, const QString& file, QSize size,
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
inline bool shootAsReader(const QString& dir, const QString& file, QSize size)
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

inline QJsonObject storedAccount(SocialAccountsScreen* page, qint64 id)
{
    const QJsonObject* account = page->state()->account(id);
    return account ? *account : QJsonObject{{QStringLiteral("id"), id}};
}

inline void applyTemplate(RuleFormView* form)
{
    const RuleGroupDef* group = social::ruleGroup(QStringLiteral("assign_contact_to"));
    form->state()->applyVariation(*group, group->variations.constFirst());
}

}  // namespace social_pages
