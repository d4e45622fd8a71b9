// The company's profile (wide with the about texts open and the logo's preview, at the narrowest
// window, and as a user who may only read it), its settings page, and the integrations hub at
// three, two and one columns with the social accounts page it opens.

#include "screens.h"

#include "app_fixture.h"
#include "dev_server.h"
#include "task_runner.h"

#include "screens/admin/company_profile_screen.h"
#include "screens/admin/company_profile_state.h"
#include "screens/admin/company_settings_screen.h"
#include "screens/admin/company_settings_state.h"
#include "screens/admin/integrations_screen.h"
#include "screens/shell/pushed_pages.h"
#include "state/app_state.h"
#include "utils/spawn.h"
#include "widgets/views/card_grid.h"
#include "widgets/views/expandable_card.h"

#include <QScrollArea>
#include <QScrollBar>

#include <memory>

using namespace orvo;

namespace {

// Takes pictures of the company profile, the company settings and the integrations hub. The
// helpers sign in, put a screen into a host page and hand it to screens::shootPage with a
// condition that holds while data is missing and, where needed, a step that prepares the view. The
// profile and settings helpers also reset the company's data before building their screen. The
// lambdas capture raw pointers, so the page stays owned by the helper until shootPage has
// returned.
constexpr QSize kNarrowest(360, 900);

bool shootProfile(const QString& dir, const QString& file, QSize size, bool aboutOpen)
{
    if (!screens::signIn())
        return false;
    screens::server()->control(QStringLiteral("company-reset"));
    auto* screen = new CompanyProfileScreen;
    std::unique_ptr<QWidget> page = screens::hostScreen(screen, size);
    QWidget* raw = page.get();
    std::function<void()> prepare = [screen, aboutOpen] {
        if (aboutOpen && screen->aboutCard())
            screen->aboutCard()->setExpanded(true);
        screens::settle(250);  // the logo arrives
    };
    return screens::shootPage(raw, dir, file, size, [screen] { return screen->state()->loading(); }, prepare);
}

// As a user who may read the company but not edit it; the run's user is signed in again after.
bool shootProfileAsReader(const QString& dir, const QString& file, QSize size)
{
    // The run's user is signed in first, then logged out to make room for the reader. shootProfile
    // calls signIn again itself, so the picture shows the reader only as long as that call leaves
    // an existing session alone.
    if (!screens::signIn())
        return false;
    test::runTask(AppState::instance().logout());
    bool ok = test::signInAt(*screens::server(), QStringLiteral("companyview@orvo.example"), QStringLiteral("companyview1234"));
    screens::applyLanguage();
    if (ok)
        ok = shootProfile(dir, file, size, false);
    test::runTask(AppState::instance().logout());
    // signIn stands left of the && so that it runs even when the picture failed; the other way
    // round, a failure would leave the pages after this one without their user.
    ok = screens::signIn() && ok;
    screens::applyLanguage();
    return ok;
}

// `bottom`: scrolled down to the general and custom settings, under the two field sections.
bool shootSettings(const QString& dir, const QString& file, QSize size, bool bottom)
{
    if (!screens::signIn())
        return false;
    screens::server()->control(QStringLiteral("company-reset"));
    auto* screen = new CompanySettingsScreen;
    std::unique_ptr<QWidget> page = screens::hostScreen(screen, size);
    QWidget* raw = page.get();
    std::function<void()> prepare = [screen, bottom] {
        screens::settle(300);  // the two sections load their fields
        auto* scroll = screen->findChild<QScrollArea*>(QStringLiteral("companySettingsScroll"));
        if (bottom && scroll) {
            // The maximum is read only after the sections have had time to load, because fields
            // added later lengthen the page and would leave the view short of its end.
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            screens::settle(50);
        }
    };
    // Waiting ends at the first counted load or at an error, so a failed load does not keep it
    // going.
    return screens::shootPage(raw, dir, file, size, [screen] { return screen->state()->loadCount() == 0 && !screen->state()->error(); },
                              prepare);
}

bool shootHub(const QString& dir, const QString& file, QSize size)
{
    if (!screens::signIn())
        return false;
    auto* screen = new IntegrationsScreen;
    std::unique_ptr<QWidget> page = screens::hostScreen(screen, size);
    // An empty grid counts as still loading: the picture waits for at least one built card.
    return screens::shootPage(page.get(), dir, file, size, [screen] { return screen->grid()->builtCount() == 0; });
}

bool shootSocialFromHub(const QString& dir, const QString& file, QSize size)
{
    if (!screens::signIn())
        return false;
    auto* screen = new IntegrationsScreen;
    std::unique_ptr<QWidget> page = screens::hostScreen(screen, size);
    QWidget* raw = page.get();
    std::function<void()> prepare = [screen] {
        // Emitting the grid's own signal takes the same path as activating the card at index 1, so
        // the hub opens the page itself.
        Q_EMIT screen->grid()->cardActivated(1);
        screens::settle(400);
    };
    // The condition is false from the start, so nothing here waits for the hub's cards; the pause
    // after the signal is the time the opened page gets.
    const bool ok = screens::shootPage(raw, dir, file, size, [] { return false; }, prepare);
    // Pushed pages are closed while the host page still exists, and the short settle lets the
    // closing finish before the host is destroyed.
    if (PageStack* stack = PageStack::of(raw))
        stack->closeAll();
    screens::settle(50);
    return ok;
}

}  // namespace

ORVO_SCREEN_PAGE("company-profile", [](const QString& dir, const QString& file) {
    return shootProfile(dir, file, QSize(1200, 1400), true);
});

ORVO_SCREEN_PAGE("company-profile-narrow", [](const QString& dir, const QString& file) {
    return shootProfile(dir, file, kNarrowest, false);
});

ORVO_SCREEN_PAGE("company-profile-readonly", [](const QString& dir, const QString& file) {
    return shootProfileAsReader(dir, file, QSize(1200, 1000));
});

ORVO_SCREEN_PAGE("company-settings", [](const QString& dir, const QString& file) {
    return shootSettings(dir, file, QSize(1200, 1000), false);
});

// Also scrolled to the bottom, so the narrow picture shows the end of the page and not the field
// sections at its top.
ORVO_SCREEN_PAGE("company-settings-narrow", [](const QString& dir, const QString& file) {
    return shootSettings(dir, file, kNarrowest, true);
});

ORVO_SCREEN_PAGE("company-settings-general", [](const QString& dir, const QString& file) {
    return shootSettings(dir, file, QSize(1200, 1000), true);
});

ORVO_SCREEN_PAGE("integrations", [](const QString& dir, const QString& file) {
    return shootHub(dir, file, QSize(1200, 700));
});

ORVO_SCREEN_PAGE("integrations-two-columns", [](const QString& dir, const QString& file) {
    return shootHub(dir, file, QSize(800, 800));
});

ORVO_SCREEN_PAGE("integrations-narrow", [](const QString& dir, const QString& file) {
    return shootHub(dir, file, QSize(360, 900));
});

ORVO_SCREEN_PAGE("integrations-social", [](const QString& dir, const QString& file) {
    return shootSocialFromHub(dir, file, QSize(1200, 800));
});
