// The shell on every route key (wide), narrow with the drawer open, with the sidebar collapsed,
// with its title-bar menus open, a pushed page, the sign-out question, the new-message snack bar,
// the notice of a session without its bootstrap record, and the shell after two language switches.

#include "screens.h"

#include "app_fixture.h"
#include "dev_server.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/l10n.h"
#include "nav/app_nav.h"
#include "orvo_app.h"
#include "screens/shell/app_shell.h"
#include "screens/shell/app_shell_state.h"
#include "screens/shell/choice_menu.h"
#include "screens/shell/drawer.h"
#include "screens/shell/language_switcher.h"
#include "screens/shell/pushed_pages.h"
#include "screens/shell/sidebar.h"
#include "screens/shell/sidebar_footer.h"
#include "screens/shell/theme_picker.h"
#include "screens/shell/title_bar.h"
#include "state/app_state.h"
#include "utils/spawn.h"
#include "widgets/ui_helpers.h"

#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

using namespace orvo;

namespace {

constexpr QSize kNarrow(800, 880);
constexpr QSize kPhone(600, 880);

// The program's root view (which applies the theme) showing the shell on `routeKey`.
struct Shown {
    std::unique_ptr<OrvoApp> root;
    AppShell* shell = nullptr;

    AppShell* operator->() const { return shell; }
    OrvoApp* get() const { return root.get(); }
};

Shown shellOn(const QString& routeKey)
{
    Shown shown;
    shown.root = std::make_unique<OrvoApp>(AppState::instance());
    shown.shell = shown.root->findChild<AppShell*>();
    shown.shell->state().open(routeKey);
    return shown;
}

// The shell with a pop-up menu (a window of its own) drawn under its button, as on a desktop
// (the offscreen screen is smaller than the window, so the menu's own place is of no use here).
bool saveWithPopup(QWidget* shell, QWidget* anchor, QWidget* popup, const QString& dir, const QString& file)
{
    screens::settle(250);
    if (screens::inspecting()) {
        // Out of the way (the caller closes it): the check looks at the shell under it.
        popup->hide();
        return screens::save(shell, dir, file, shell->size());
    }
    QPixmap picture = shell->grab();
    {
        QPainter p(&picture);
        p.drawPixmap(anchor->mapTo(shell, QPoint(0, anchor->height() + 2)), popup->grab());
    }
    popup->grab().save(QDir(dir).filePath(file + QStringLiteral("-popup.png")));
    const QString path = QDir(dir).filePath(file + QStringLiteral(".png"));
    const bool ok = picture.save(path);
    screens::writeLayout(shell, dir, file);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// One page per route key; under any other user only what the sidebar shows them is worth a look,
// and a refused key shows the dashboard. They make a group of their own ("routes").
struct RoutePages {
    RoutePages()
    {
        for (const QString& key : allRouteKeys()) {
            const QByteArray name = (QStringLiteral("shell-") + key).toLatin1();
            screens::Registrar(
                name.constData(),
                [key](const QString& dir, const QString& file) {
                    if (!screens::signIn())
                        return false;
                    auto shell = shellOn(key);
                    return screens::save(shell.get(), dir, file);
                },
                "routes");
        }
    }
};
const RoutePages routePages;

// Signs in, shows the shell on `routeKey` at `size`, lets `prepare` act on it and saves it.
bool renderShell(const QString& dir, const QString& file, const QString& routeKey, QSize size,
                 const std::function<void(Shown&)>& prepare)
{
    if (!screens::signIn())
        return false;
    auto shell = shellOn(routeKey);
    shell.root->resize(size);
    shell.root->show();
    screens::settle();
    prepare(shell);
    return screens::save(shell.get(), dir, file, size);
}

// The shell with the menu of its title-bar button `Button` open.
template <typename Button>
bool renderMenu(const QString& dir, const QString& file, const QString& routeKey)
{
    if (!screens::signIn())
        return false;
    auto shell = shellOn(routeKey);
    shell.root->resize(screens::kWindowSize);
    shell.root->show();
    screens::settle();
    auto* button = shell->titleBar()->findChild<Button*>();
    ChoiceMenu* menu = button->openMenu();
    const bool ok = saveWithPopup(shell.get(), button, menu, dir, file);
    menu->close();
    return ok;
}

QCoro::Task<> pushSample(QWidget* on)
{
    PushPageOptions options;
    options.title = QStringLiteral("Anna Petrosyan");
    auto shown = pushPageAny(on, [](PushedPage&) {
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(24, 20, 24, 24);
        column->addWidget(ui::plainLabel(QStringLiteral("A detail page pushed over the shell."), body));
        column->addStretch(1);
        return body;
    }, options);
    co_await std::move(shown);
}

// The session ended (its renewal refused) and the sign-in again over the page, with the notice
// behind it; wide and at the narrowest window. The session comes back for the later pages.
bool renderSignInAgain(const QString& dir, const QString& file, QSize size)
{
    if (!screens::signIn())
        return false;
    screens::server()->control(QStringLiteral("expire-token"));
    screens::server()->control(QStringLiteral("fail-next"), {{QStringLiteral("status"), 401},
                                                             {QStringLiteral("path"), QStringLiteral("/auth/refresh-token")}});
    auto shell = shellOn(QStringLiteral("tasks"));
    shell.root->resize(size);
    shell.root->show();
    screens::settle(600);
    shell->state().signInAgain();
    const bool ok = screens::save(shell.get(), dir, file, size);
    shell.root.reset();
    const bool back = test::signInAt(*screens::server(), screens::user() + QStringLiteral("@orvo.example"),
                                     screens::user() + QStringLiteral("1234"));
    screens::applyLanguage();
    return ok && back;
}

}  // namespace

ORVO_SCREEN_PAGE("shell-narrow-drawer", [](const QString& dir, const QString& file) {
    return renderShell(dir, file, QStringLiteral("customer-orders"), kNarrow, [](Shown& s) { s->menu(); });
});

ORVO_SCREEN_PAGE("shell-narrow-search", [](const QString& dir, const QString& file) {
    return renderShell(dir, file, QStringLiteral("main"), kPhone, [](Shown&) {});
});

ORVO_SCREEN_PAGE("shell-collapsed", [](const QString& dir, const QString& file) {
    return renderShell(dir, file, QStringLiteral("team-chat"), screens::kWindowSize, [](Shown& s) {
        s->state().toggleCollapsed();
        screens::settle(300);
    });
});

// The shell on the contact list shown in English, then switched to Armenian and to Russian: it
// must look as the shell shown in Russian from the start (shell-contacts-all in Russian).
ORVO_SCREEN_PAGE("shell-language-switch", [](const QString& dir, const QString& file) {
    if (!screens::signIn())
        return false;
    auto& l10n = i18n::L10n::instance();
    const QString before = l10n.lang();
    test::runTask(l10n.setLanguage(QStringLiteral("en")));
    auto shell = shellOn(QStringLiteral("contacts-all"));
    shell.root->resize(screens::kWindowSize);
    shell.root->show();
    screens::settle();
    for (const QString& code : {QStringLiteral("hy"), QStringLiteral("ru")}) {
        test::runTask(l10n.setLanguage(code));
        screens::settle();
    }
    const bool ok = screens::save(shell.get(), dir, file);
    test::runTask(l10n.setLanguage(before));
    return ok;
});

ORVO_SCREEN_PAGE("shell-theme-menu", [](const QString& dir, const QString& file) {
    return renderMenu<ThemePicker>(dir, file, QStringLiteral("products-all"));
});

ORVO_SCREEN_PAGE("shell-language-menu", [](const QString& dir, const QString& file) {
    return renderMenu<LanguageSwitcher>(dir, file, QStringLiteral("main"));
});

ORVO_SCREEN_PAGE("shell-pushed-page", [](const QString& dir, const QString& file) {
    return renderShell(dir, file, QStringLiteral("contacts-customers"), screens::kWindowSize,
                       [](Shown& s) { spawn(pushSample(s.shell)); });
});

ORVO_SCREEN_PAGE("shell-sign-out", [](const QString& dir, const QString& file) {
    return renderShell(dir, file, QStringLiteral("main"), screens::kWindowSize,
                       [](Shown& s) { s->sidebar()->footer()->signOutButton()->click(); });
});

ORVO_SCREEN_PAGE("shell-new-message", [](const QString& dir, const QString& file) {
    return renderShell(dir, file, QStringLiteral("email-inbox"), screens::kWindowSize, [](Shown& s) {
        const QJsonObject message{{QStringLiteral("sender_id"), 2}, {QStringLiteral("first_name"), QStringLiteral("Davit")},
                                  {QStringLiteral("last_name"), QStringLiteral("Sargsyan")},
                                  {QStringLiteral("body"), QStringLiteral("The Yerevan order is packed and can go out today; "
                                                                          "shall I book the courier for the afternoon?")}};
        s->state().onTeamChatEvent(QStringLiteral("message:new"), {{QStringLiteral("message"), message}});
    });
});

// Signed in with a saved session while the bootstrap record fails to load.
ORVO_SCREEN_PAGE("shell-no-bootstrap", [](const QString& dir, const QString& file) {
    if (!screens::signIn())
        return false;
    // The start's load and the shell's retry (on the first good answer of another call) fail.
    screens::server()->control(QStringLiteral("fail-next"), {{QStringLiteral("status"), 500},
                                                             {QStringLiteral("path"), QStringLiteral("/app/bootstrap")},
                                                             {QStringLiteral("count"), 2}});
    AppState::resetForTesting();
    test::runTask(AppState::instance().init());
    auto shell = shellOn(QStringLiteral("main"));
    const bool ok = screens::save(shell.get(), dir, file);
    shell.root.reset();
    // Later pages want the record back.
    test::runTask(AppState::instance().refreshBootstrap());
    return ok;
});

ORVO_SCREEN_PAGE("shell-sign-in-again", [](const QString& dir, const QString& file) {
    return renderSignInAgain(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("shell-sign-in-again-narrow", [](const QString& dir, const QString& file) {
    return renderSignInAgain(dir, file, QSize(360, 720));
});
