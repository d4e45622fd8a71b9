// The users page over the stand-in's members, wide (the table) and narrow (cards), a member's
// view sheet, the form creating a member, and the form of the signed-in user's own account with
// its error box showing (a password too short). Run with --user teamlead for the team lead's view.

#include "screens.h"

#include "screens/admin/team_screen.h"
#include "screens/admin/team_state.h"
#include "screens/admin/user_sheets.h"
#include "state/app_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"

#include <QApplication>
#include <QJsonObject>
#include <QLineEdit>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

constexpr QSize kNarrow(360, 800);

bool shootTeam(const QString& dir, const QString& file, QSize size, const std::function<void(TeamScreen*)>& prepare = {})
{
    if (!screens::signIn())
        return false;
    auto page = std::make_unique<TeamScreen>();
    TeamScreen* screen = page.get();
    return screens::shootPage(
        screen, dir, file, size, [screen] { return screen->state()->list()->rows().isEmpty(); },
        prepare ? std::function<void()>([screen, prepare] { prepare(screen); }) : std::function<void()>());
}

QJsonObject memberRow(TeamScreen* page, qint64 id)
{
    for (const QJsonObject& row : page->state()->list()->rows())
        if (row.value(QStringLiteral("id")).toInteger() == id)
            return row;
    return {};
}

qint64 myId()
{
    const auto& bootstrap = AppState::instance().bootstrap();
    return bootstrap ? bootstrap->user.id : 0;
}

// The own account's form with a three-letter password sent: the error box shows.
void ownFormWithError(TeamScreen* page)
{
    spawn(page->openForm(memberRow(page, myId())));
    screens::settle(500);
    auto* form = page->window()->findChild<UserFormSheet*>();
    if (!form)
        return;
    if (auto* password = form->findChild<QLineEdit*>(QStringLiteral("password"))) {
        password->setText(QStringLiteral("abc"));
        Q_EMIT password->textEdited(password->text());
    }
    form->submit();
}

}  // namespace

ORVO_SCREEN_PAGE("users", [](const QString& dir, const QString& file) {
    return shootTeam(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("users-narrow", [](const QString& dir, const QString& file) {
    return shootTeam(dir, file, kNarrow);
});

ORVO_SCREEN_PAGE("users-view-dialog", [](const QString& dir, const QString& file) {
    return shootTeam(dir, file, screens::kWindowSize, [](TeamScreen* page) { spawn(page->view(memberRow(page, 2000))); });
});

ORVO_SCREEN_PAGE("users-form-new-dialog", [](const QString& dir, const QString& file) {
    return shootTeam(dir, file, screens::kWindowSize, [](TeamScreen* page) { spawn(page->openForm(std::nullopt)); });
});

ORVO_SCREEN_PAGE("users-form-self-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootTeam(dir, file, QSize(400, 900), ownFormWithError);
});
