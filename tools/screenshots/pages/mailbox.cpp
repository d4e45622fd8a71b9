// The mailbox administration over the stand-in's mailboxes: the accounts wide (a table) and at the
// narrowest window (cards), the account form for a new and an edited mailbox, the connection
// test's message, and a mailbox's AI rules in the narrowest window. Run with --user mailboxreader
// for the read-only page.

#include "mailbox_pages.h"

#include "utils/spawn.h"

using namespace orvo;
using mailbox_pages::accountAt;
using mailbox_pages::kNarrow;
using mailbox_pages::openRules;
using mailbox_pages::shootAccounts;

ORVO_SCREEN_PAGE("mailbox-accounts", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("mailbox-accounts-narrow", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, kNarrow);
});

ORVO_SCREEN_PAGE("mailbox-account-new-dialog", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, screens::kWindowSize, [](EmailAccountsScreen* page) { spawn(page->openForm(std::nullopt)); });
});

ORVO_SCREEN_PAGE("mailbox-account-edit-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, kNarrow, [](EmailAccountsScreen* page) { spawn(page->openForm(accountAt(page, 0))); });
});

ORVO_SCREEN_PAGE("mailbox-account-test-dialog", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, screens::kWindowSize, [](EmailAccountsScreen* page) { spawn(page->runTest(accountAt(page, 2))); });
});

ORVO_SCREEN_PAGE("mailbox-rules-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootAccounts(dir, file, kNarrow, openRules);
});
