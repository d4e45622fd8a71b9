#pragma once

// What the shell's tests share: every singleton fresh, the user signed in at the stand-in, and
// the stand-in's request log.

#include "fake_clock.h"
#include "furniture_fixture.h"

#include "i18n/l10n.h"
#include "nav/page_table.h"
#include "screens/shell/app_shell.h"
#include "services/desktop_integration.h"
#include "services/realtime.h"

#include <QNetworkReply>

namespace orvo::test {

// A fresh program signed in as `email` (English texts, team-chat total `teamChatTotal`), with
// the stand-in's request log and live channels emptied.
inline bool freshSignedIn(DevServer& server, const QString& email = QStringLiteral("demo@orvo.example"),
                          const QString& password = QStringLiteral("demo1234"), int teamChatTotal = 0)
{
    DesktopIntegration::resetForTesting();
    TeamChatSocket::resetForTesting();
    i18n::L10n::resetForTesting();
    resetRoutesForTesting();
    runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    server.control(QStringLiteral("realtime-reset"));
    server.control(QStringLiteral("team-chat-total"), {{QStringLiteral("total"), teamChatTotal}});
    const bool signedIn = signInAt(server, email, password);
    server.control(QStringLiteral("clear-requests"));
    return signedIn;
}

// The stand-in for the whole test executable, and the look the shell is drawn in.
inline void startShellTests(DevServer& server)
{
    QVERIFY2(server.start(), qPrintable(server.error()));
    applyAppTheme(QStringLiteral("light"), false);
}

// The shell of the signed-in user on show at `size`, its window active so the keyboard reaches it.
inline std::unique_ptr<AppShell> showShell(QSize size)
{
    auto shell = std::make_unique<AppShell>(AppState::instance());
    shell->resize(size);
    shell->show();
    if (!QTest::qWaitForWindowActive(shell.get()))
        qWarning("shell window not active");
    return shell;
}

// Everything a test may have left behind. Requests still on their way finish first: a
// coroutine waiting for one whose client is gone would never resume.
inline void resetProgram()
{
    QTRY_VERIFY_WITH_TIMEOUT(ApiClient::instance().network().findChildren<QNetworkReply*>().isEmpty(), 10000);
    DesktopIntegration::resetForTesting();
    TeamChatSocket::resetForTesting();
    AppState::resetForTesting();
    ApiClient::resetForTesting();
    platform::Registry::reset();
}

}  // namespace orvo::test
