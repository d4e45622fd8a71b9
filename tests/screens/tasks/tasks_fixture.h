#pragma once

// The start of every task test function: signed in, the stand-in's seeded tasks back in place,
// and the request log emptied.

#include "app_fixture.h"

namespace orvo::test {

[[nodiscard]] inline bool resetTasks(DevServer& server, const QString& email = kDemoEmail,
                                     const QString& password = kDemoPassword)
{
    if (!resetAndSignIn(server, email, password))
        return false;
    controlOk(server, QStringLiteral("set-tasks"), {});
    server.control(QStringLiteral("clear-requests"));
    return true;
}

}  // namespace orvo::test
