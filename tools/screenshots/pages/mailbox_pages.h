#pragma once

// The mailbox administration page as the two mailbox page files shoot it.

#include "screens.h"

#include "screens/comms/email_accounts_screen.h"
#include "screens/comms/email_accounts_state.h"
#include "utils/spawn.h"

#include <QJsonObject>

#include <functional>
#include <memory>

namespace mailbox_pages {

inline constexpr QSize kNarrow(360, 780);

// The accounts page at `size`; `prepare` runs once the list loaded.
inline bool shootAccounts(const QString& dir, const QString& file, QSize size,
                          const std::function<void(orvo::EmailAccountsScreen*)>& prepare = {})
{
    if (!screens::signIn())
        return false;
    auto page = std::make_unique<orvo::EmailAccountsScreen>();
    orvo::EmailAccountsScreen* screen = page.get();
    const auto loading = [screen] { return screen->state()->loading(); };
    std::function<void()> then;
    if (prepare)
        then = [screen, prepare] {
            prepare(screen);
            screens::settle(600);
        };
    return screens::shootPage(page.get(), dir, file, size, loading, then);
}

inline QJsonObject accountAt(orvo::EmailAccountsScreen* page, int index)
{
    const QList<QJsonObject>& rows = page->state()->accounts();
    return index < rows.size() ? rows.at(index) : QJsonObject{};
}

// The AI rules of the first mailbox, over the page.
inline void openRules(orvo::EmailAccountsScreen* page)
{
    orvo::spawn(page->openRules(accountAt(page, 0)));
}

}  // namespace mailbox_pages
