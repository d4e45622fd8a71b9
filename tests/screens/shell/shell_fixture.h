#pragma once

// What the shell's tests share: a fresh program signed in at the stand-in in English, and the
// shell on show.

#include "app_fixture.h"
#include "fake_clock.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/l10n.h"
#include "nav/page_table.h"
#include "screens/shell/app_shell.h"
#include "services/desktop_integration.h"
#include "services/realtime.h"
#include "state/app_state.h"
#include "theme/theme.h"

#include <QtTest>

#include <memory>

namespace orvo::test {

// A fresh program signed in as `email`, in English, with the page table as the program has it,
// team chat counting `teamChatTotal` unread, and the stand-in's request log and live channels
// emptied.
[[nodiscard]] inline bool freshSignedIn(DevServer& server, const QString& email = kDemoEmail,
                                        const QString& password = kDemoPassword, int teamChatTotal = 0)
{
    resetApp(server);
    resetRoutesForTesting();
    runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    server.control(QStringLiteral("realtime-reset"));
    server.control(QStringLiteral("team-chat-total"), {{QStringLiteral("total"), teamChatTotal}});
    const bool signedIn = signInAt(server, email, password);
    server.control(QStringLiteral("clear-requests"));
    return signedIn;
}

// The stand-in for the whole test executable.
inline void startShellTests(DevServer& server)
{
    QVERIFY2(server.start(), qPrintable(server.error()));
}

// The shell of the signed-in user on show at `size`, in the light theme, its window active so the
// keyboard reaches it.
inline std::unique_ptr<AppShell> showShell(QSize size)
{
    applyAppTheme(QStringLiteral("light"), false);
    auto shell = std::make_unique<AppShell>(AppState::instance());
    shell->resize(size);
    shell->show();
    [&] { QVERIFY(QTest::qWaitForWindowActive(shell.get())); }();
    return shell;
}

}  // namespace orvo::test
