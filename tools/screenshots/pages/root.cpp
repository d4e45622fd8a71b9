// The root view before and after the sign-in status is known.

#include "screens.h"

#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/l10n.h"
#include "orvo_app.h"
#include "state/app_state.h"
#include "utils/spawn.h"

#include <QLineEdit>
#include <QTest>

ORVO_SCREEN_PAGE("spinner", [](const QString& dir, const QString& file) {
    orvo::AppState::resetForTesting();
    orvo::OrvoApp root(orvo::AppState::instance());
    return screens::save(&root, dir, file);
});

namespace {

// Pages before this one may have signed in; the sign-in form needs no saved session.
void signedOut()
{
    orvo::test::runTask(orvo::ApiClient::instance().clearSession());
    orvo::AppState::resetForTesting();
}

}  // namespace

ORVO_SCREEN_PAGE("placeholder", [](const QString& dir, const QString& file) {
    signedOut();
    orvo::spawn(orvo::AppState::instance().init());
    orvo::OrvoApp root(orvo::AppState::instance());
    return screens::save(&root, dir, file);
});

// The sign-in form, in Armenian, after an e-mail was typed and the language switched to
// Russian: the same form, relabelled, with the e-mail kept.
ORVO_SCREEN_PAGE("placeholder-language-switch", [](const QString& dir, const QString& file) {
    auto& l10n = orvo::i18n::L10n::instance();
    const QString before = l10n.lang();
    orvo::test::runTask(l10n.setLanguage(QStringLiteral("hy")));
    signedOut();
    orvo::spawn(orvo::AppState::instance().init());
    orvo::OrvoApp root(orvo::AppState::instance());
    root.resize(screens::kWindowSize);
    root.show();
    screens::settle();
    if (auto* email = root.findChild<QLineEdit*>(QStringLiteral("email")))
        QTest::keyClicks(email, QStringLiteral("anna@orvo.example"));
    orvo::test::runTask(l10n.setLanguage(QStringLiteral("ru")));
    const bool ok = screens::save(&root, dir, file);
    orvo::test::runTask(l10n.setLanguage(before));
    return ok;
});

