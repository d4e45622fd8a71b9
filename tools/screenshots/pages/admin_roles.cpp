// The roles page over the stand-in's roles, wide (the table) and narrow (rows with their
// actions), a role's detail sheet, the templates sheet, and the role editor started from a
// template with a search typed, in a dialog (two tiles a row) and as a wide page (four).

#include "screens.h"

#include "screens/admin/role_form_screen.h"
#include "screens/admin/role_form_state.h"
#include "screens/admin/roles_screen.h"
#include "screens/admin/roles_state.h"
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

bool shootRoles(const QString& dir, const QString& file, QSize size, const std::function<void(RolesScreen*)>& prepare = {})
{
    if (!screens::signIn())
        return false;
    auto page = std::make_unique<RolesScreen>();
    RolesScreen* screen = page.get();
    return screens::shootPage(
        screen, dir, file, size, [screen] { return screen->state()->list()->rows().isEmpty(); },
        prepare ? std::function<void()>([screen, prepare] { prepare(screen); }) : std::function<void()>());
}

QJsonObject roleRow(RolesScreen* page, qint64 id)
{
    for (const QJsonObject& row : page->state()->list()->rows())
        if (row.value(QStringLiteral("id")).toInteger() == id)
            return row;
    return {};
}

// The editor started from the first template, once loaded, with "view" searched for.
void searchInEditor(QWidget* within)
{
    for (int i = 0; i < 40; ++i) {
        auto* form = within->findChild<RoleFormScreen*>();
        if (form && !form->state()->loading()) {
            if (auto* search = form->findChild<QLineEdit*>(QStringLiteral("permissionSearch")))
                search->setText(QStringLiteral("view"));
            return;
        }
        screens::settle(50);
    }
}

}  // namespace

ORVO_SCREEN_PAGE("roles", [](const QString& dir, const QString& file) {
    return shootRoles(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("roles-narrow", [](const QString& dir, const QString& file) {
    return shootRoles(dir, file, kNarrow);
});

ORVO_SCREEN_PAGE("roles-detail-dialog", [](const QString& dir, const QString& file) {
    return shootRoles(dir, file, screens::kWindowSize, [](RolesScreen* page) { spawn(page->view(roleRow(page, 2))); });
});

ORVO_SCREEN_PAGE("roles-detail-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootRoles(dir, file, kNarrow, [](RolesScreen* page) { spawn(page->view(roleRow(page, 4))); });
});

ORVO_SCREEN_PAGE("roles-templates-dialog", [](const QString& dir, const QString& file) {
    return shootRoles(dir, file, screens::kWindowSize, [](RolesScreen* page) { spawn(page->showTemplates()); });
});

ORVO_SCREEN_PAGE("roles-editor-template-dialog", [](const QString& dir, const QString& file) {
    return shootRoles(dir, file, screens::kWindowSize, [](RolesScreen* page) {
        spawn(page->openForm(std::nullopt, 1));
        searchInEditor(page);
    });
});

ORVO_SCREEN_PAGE("roles-editor-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootRoles(dir, file, kNarrow, [](RolesScreen* page) { spawn(page->openForm(2, std::nullopt)); });
});

// The editor as a page of its own, wide enough for four tiles a row.
ORVO_SCREEN_PAGE("roles-editor-wide", [](const QString& dir, const QString& file) {
    if (!screens::signIn())
        return false;
    const QSize size(1100, 880);
    auto page = std::make_unique<RoleFormScreen>(std::nullopt, 1);
    page->resize(size);
    page->show();
    QApplication::setActiveWindow(page.get());
    if (auto* search = page->findChild<QLineEdit*>(QStringLiteral("permissionSearch"))) {
        for (int i = 0; i < 40 && page->state()->loading(); ++i)
            screens::settle(50);
        search->setText(QStringLiteral("view"));
    }
    screens::settle(400);
    return screens::save(page.get(), dir, file, size);
});
