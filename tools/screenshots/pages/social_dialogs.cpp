// The channel accounts page's dialogs over the stand-in's accounts: the account form (a new
// Facebook account with its instructions; a stored one with its secrets masked) and the webhook
// details.

#include "pages/social_pages.h"

#include "utils/spawn.h"

#include <QComboBox>

using namespace social_pages;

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

// A new Viber Business account in the narrowest window: the longest instructions, open.
ORVO_SCREEN_PAGE("social-accounts-new-viber-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, kNarrow, [](SocialAccountsScreen* page) {
        spawn(page->openForm(std::nullopt));
        screens::settle(300);
        if (auto* platform = page->window()->findChild<QComboBox*>(QStringLiteral("platform"))) {
            const int index = platform->findData(QStringLiteral("viber_business"));
            platform->setCurrentIndex(index);
            Q_EMIT platform->activated(index);
        }
    });
});
