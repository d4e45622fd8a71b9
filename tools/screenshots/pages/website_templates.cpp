// The website template library over the stand-in's catalogue: the library wide (with its category
// sidebar) and narrow (grid only), a template's preview with its screenshot and, narrow, with the
// broken-picture fallback, and the import question with the clear-existing choice.

#include "screens.h"

#include "dev_server.h"

#include "screens/website/website_templates_browser.h"
#include "screens/website/website_templates_import.h"
#include "screens/website/website_templates_preview.h"
#include "screens/website/website_templates_shot.h"
#include "screens/website/website_templates_state.h"
#include "widgets/views/network_image_loader.h"

#include <QCoroTask>

#include <functional>

using namespace orvo;

namespace {

// Each page registered here signs in, resets the templates on the server, puts one template screen
// in a host of the asked size and lets screens::shootPage take the picture. The screen is reached
// through two callbacks: one reports whether it is still loading, the other runs a page's own
// preparation. The import question goes another way, as a coroutine given to screens::shootDialog.
constexpr QSize kNarrow(360, 820);

// False means the sign-in failed and no reset was sent; both callers then give up before they
// create a screen. The reset has to precede the screen, so that its first load already finds the
// reset state.
bool signInFresh()
{
    if (!screens::signIn())
        return false;
    screens::server()->control(QStringLiteral("website-templates-reset"));
    return true;
}

bool shootBrowser(const QString& dir, const QString& file, QSize size,
                  const std::function<void(TemplatesBrowserScreen*)>& prepare = {})
{
    if (!signInFresh())
        return false;
    auto* page = new TemplatesBrowserScreen;
    auto host = screens::hostScreen(page, size);
    TemplatesBrowserState* state = page->state();
    // Both callbacks keep raw pointers to the screen or its state, so `host` stays a local
    // variable until shootPage has returned.
    return screens::shootPage(host.get(), dir, file, size, [state] { return state->loading(); }, [page, prepare] {
        // Calling an empty std::function throws, and pages without a preparation pass none.
        if (prepare)
            prepare(page);
        // The tiles' pictures.
        screens::settle(600);
    });
}

bool shootPreview(const QString& dir, const QString& file, QSize size, const QString& category, const QString& id,
                  const QString& name, const QString& image, const std::function<void(TemplatePreviewScreen*)>& prepare = {})
{
    if (!signInFresh())
        return false;
    auto* page = new TemplatePreviewScreen(category, id, name, image);
    auto host = screens::hostScreen(page, size);
    return screens::shootPage(
        host.get(), dir, file, size,
        [page] {
            // The template's data and its screenshot load separately, and the page counts as
            // loading while either does. A failed picture also leaves the loading status, so it
            // doesn't hold up the wait.
            return page->state()->loading()
                   || page->shot()->loader()->status() == NetworkImageLoader::Status::loading;
        },
        [page, prepare] {
            if (prepare)
                prepare(page);
        });
}

// Drops the answer, turning the question's task into one without a value. The task is taken by
// value so that this coroutine owns it while suspended.
QCoro::Task<> asked(QCoro::Task<std::optional<bool>> question)
{
    co_await std::move(question);
}

}  // namespace

ORVO_SCREEN_PAGE("website-templates", [](const QString& dir, const QString& file) {
    return shootBrowser(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("website-templates-narrow", [](const QString& dir, const QString& file) {
    return shootBrowser(dir, file, kNarrow);
});

ORVO_SCREEN_PAGE("website-templates-category", [](const QString& dir, const QString& file) {
    // The category is chosen after the first load; the 600 ms wait in shootBrowser then covers the
    // tiles it brings.
    return shootBrowser(dir, file, QSize(1000, 700), [](TemplatesBrowserScreen* page) {
        page->state()->select(QStringLiteral("shop"));
    });
});

ORVO_SCREEN_PAGE("website-template-preview", [](const QString& dir, const QString& file) {
    return shootPreview(dir, file, screens::kWindowSize, QStringLiteral("business"), QStringLiteral("agency"),
                        QStringLiteral("Creative agency"), QString());
});

ORVO_SCREEN_PAGE("website-template-preview-narrow", [](const QString& dir, const QString& file) {
    return shootPreview(dir, file, kNarrow, QStringLiteral("shop"), QStringLiteral("market"),
                        QStringLiteral("Farmers market"), QStringLiteral("/website-templates/shop/market/missing.png"));
});

ORVO_SCREEN_PAGE("website-template-import-dialog", [](const QString& dir, const QString& file) {
    return screens::shootDialog(dir, file, screens::kWindowSize, [](QWidget* page) {
        return asked(askTemplateImport(page, QStringLiteral("Spring sale")));
    });
});

ORVO_SCREEN_PAGE("website-template-import-dialog-narrow", [](const QString& dir, const QString& file) {
    return screens::shootDialog(dir, file, kNarrow, [](QWidget* page) {
        return asked(askTemplateImport(page, QStringLiteral("Spring sale")));
    });
});
