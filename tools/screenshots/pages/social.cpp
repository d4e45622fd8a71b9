// The channel accounts page over the stand-in's accounts: wide and at the narrowest window, as
// the author and as a user who may only read them (built directly: the shell opens the page only
// with the right to manage accounts).

#include "pages/social_pages.h"

using namespace social_pages;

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
