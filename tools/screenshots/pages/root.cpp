// The root view before and after the sign-in status is known.

#include "screens.h"

#include "orvo_app.h"
#include "state/app_state.h"
#include "utils/spawn.h"

ORVO_SCREEN_PAGE("spinner", [](const QString& dir, const QString& file) {
    orvo::AppState::resetForTesting();
    orvo::OrvoApp root(orvo::AppState::instance());
    return screens::save(&root, dir, file);
});

ORVO_SCREEN_PAGE("placeholder", [](const QString& dir, const QString& file) {
    orvo::AppState::resetForTesting();
    orvo::spawn(orvo::AppState::instance().init());
    orvo::OrvoApp root(orvo::AppState::instance());
    return screens::save(&root, dir, file);
});
