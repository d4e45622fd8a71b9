#pragma once

// What the reports page tests share: a fresh start against the stand-in with its seeded reports
// and schedules, prompts that record what a state said, and a task whose end a test can wait for.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/l10n.h"
#include "utils/spawn.h"
#include "widgets/views/app_prompts.h"

#include <QCoroTask>
#include <QStringList>

#include <memory>

namespace orvo::test {

// The app reset, the demo author (or `email`) signed in, the seeded reports back, English, and
// an empty request log.
[[nodiscard]] inline bool startReports(DevServer& server, const QString& email = kDemoEmail,
                                       const QString& password = kDemoPassword)
{
    if (!resetAndSignIn(server, email, password))
        return false;
    controlOk(server, QStringLiteral("reports-reset"));
    runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    controlOk(server, QStringLiteral("clear-requests"));
    return true;
}

// What a state said to the user, and how its confirmations are answered.
struct Said {
    QStringList confirms;  // "title|message"
    QStringList alerts;    // "title|message"
    QStringList toasts;
    bool confirmAnswer = true;
};

namespace detail {
inline QCoro::Task<bool> answer(bool value) { co_return value; }
inline QCoro::Task<> nothing() { co_return; }
inline QCoro::Task<> tracked(QCoro::Task<> task, std::shared_ptr<bool> done)
{
    co_await std::move(task);
    *done = true;
}
}  // namespace detail

inline AppPrompts recording(const std::shared_ptr<Said>& said)
{
    AppPrompts prompts;
    prompts.confirm = [said](QString title, QString message, QString, ConfirmType) {
        said->confirms.append(title + QLatin1Char('|') + message);
        return detail::answer(said->confirmAnswer);
    };
    prompts.alert = [said](QString title, QString message, ConfirmType) {
        said->alerts.append(title + QLatin1Char('|') + message);
        return detail::nothing();
    };
    prompts.toast = [said](QString text) { said->toasts.append(text); };
    return prompts;
}

// Starts `task` without awaiting it; the flag turns true when it has ended.
inline std::shared_ptr<bool> started(QCoro::Task<> task)
{
    auto done = std::make_shared<bool>(false);
    spawn(detail::tracked(std::move(task), done));
    return done;
}

}  // namespace orvo::test
