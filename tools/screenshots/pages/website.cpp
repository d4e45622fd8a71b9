// The website builder over the stand-in's pages: the pages page wide and narrow, the text preview
// in both modes, the domain dialog, and the page editor wide and stacked on its preview, HTML and
// global style tabs, and asking about its unsaved edits.

#include "screens.h"

#include "dev_server.h"

#include "screens/website/page_editor_screen.h"
#include "screens/website/page_editor_state.h"
#include "screens/website/website_pages_dialogs.h"
#include "screens/website/website_pages_screen.h"
#include "screens/website/website_pages_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/expandable_card.h"

#include <QPushButton>
#include <QTest>

#include <functional>

using namespace orvo;

namespace {

constexpr QSize kNarrow(360, 820);
constexpr QSize kStacked(700, 900);

// Signs in and then has the server reset its website data, so that what an earlier picture changed
// does not show in the next one. If the sign-in fails, no reset is sent and the caller gives up.
bool signInFresh()
{
    if (!screens::signIn())
        return false;
    screens::server()->control(QStringLiteral("website-reset"));
    return true;
}

// Hosts a new pages screen at the given size and leaves the waiting to shootPage, which gets the
// state's loading flag as its condition. The optional step works on the screen itself, not on its
// host.
bool shootPages(const QString& dir, const QString& file, QSize size,
                const std::function<void(WebsitePagesScreen*)>& prepare = {})
{
    if (!signInFresh())
        return false;
    auto* page = new WebsitePagesScreen;
    auto host = screens::hostScreen(page, size);
    WebsitePagesState* state = page->state();
    return screens::shootPage(
        host.get(), dir, file, size, [state] { return state->loading(); },
        [page, prepare] {
            // shootPage is handed this lambda even when there is nothing to prepare, and calling
            // an empty std::function throws, hence the check.
            if (prepare)
                prepare(page);
        });
}

// Waits up to three seconds for a dialog over the page's window. Events are processed meanwhile,
// which lets a dialog started with spawn come up. A dialog that is already open ends the wait at
// once. Running out of time only logs a warning, and the picture is still taken.
void waitForDialog(QWidget* page)
{
    if (!QTest::qWaitFor([page] { return ModalLayer::topmost(page->window()) != nullptr; }, 3000))
        qWarning("website: no dialog opened");
}

// Waits for the answer and drops it, so whichever choice is made, nothing is saved or discarded
// here. The wrapper also turns a task with a value into a plain Task<>.
QCoro::Task<> askLeaving(QWidget* context)
{
    QCoro::Task<SaveChoice> asked = askSaveChanges(context);
    co_await std::move(asked);
}

// With `askToLeave` the editor holds a typed title and asks what to do with it, as every way out
// of it does then.
bool shootEditor(const QString& dir, const QString& file, QSize size, int tab, bool openCards = false,
                 bool askToLeave = false)
{
    if (!signInFresh())
        return false;
    auto* editor = new PageEditorScreen(1);
    auto host = screens::hostScreen(editor, size);
    PageEditorState* state = editor->state();
    // Both conditions have to clear: if loading() is already false but the history label has no
    // value yet, the wait goes on, or the picture could be taken without the label.
    return screens::shootPage(
        host.get(), dir, file, size, [state] { return state->loading() || !state->historyLabel(); },
        [editor, tab, openCards, askToLeave] {
            editor->selectTab(tab);
            if (openCards) {
                // The search covers the whole editor, so cards outside the selected tab are
                // expanded as well.
                for (auto* card : editor->findChildren<ExpandableCard*>())
                    card->setExpanded(true);
            }
            if (askToLeave) {
                // The title is changed before the question is asked, so the dialog stands over an
                // editor that really holds an edit.
                editor->setTitleText(QStringLiteral("Home, new"));
                // Spawned rather than waited for: nobody answers the question, and the dialog has
                // to be still open when the picture is taken.
                spawn(askLeaving(editor));
                waitForDialog(editor);
            }
            screens::settle(200);
        });
}


// The preview of the home page, in text or HTML mode.
void openPreview(WebsitePagesScreen* page, bool html)
{
    // The preview is started without waiting for it to close. Text mode needs no further step;
    // HTML mode is reached by one click on the dialog's mode button, once the dialog has had time
    // to settle.
    spawn(page->openPreview(1));
    waitForDialog(page);
    screens::settle(300);
    if (!html)
        return;
    if (ModalLayer* layer = ModalLayer::topmost(page->window())) {
        if (auto* dialog = layer->findChild<PagePreviewDialog*>())
            dialog->modeButton()->click();
    }
    screens::settle(150);
}

}  // namespace

ORVO_SCREEN_PAGE("website-pages", [](const QString& dir, const QString& file) {
    return shootPages(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("website-pages-narrow", [](const QString& dir, const QString& file) {
    return shootPages(dir, file, kNarrow);
});

ORVO_SCREEN_PAGE("website-preview-dialog", [](const QString& dir, const QString& file) {
    return shootPages(dir, file, screens::kWindowSize, [](WebsitePagesScreen* page) { openPreview(page, false); });
});

ORVO_SCREEN_PAGE("website-preview-dialog-html-narrow", [](const QString& dir, const QString& file) {
    return shootPages(dir, file, kNarrow, [](WebsitePagesScreen* page) { openPreview(page, true); });
});

ORVO_SCREEN_PAGE("website-domain-dialog", [](const QString& dir, const QString& file) {
    return shootPages(dir, file, screens::kWindowSize, [](WebsitePagesScreen* page) {
        // Same order as in openPreview: start the dialog, wait until it is there, then let it
        // settle before the picture.
        spawn(page->openDomain());
        waitForDialog(page);
        screens::settle(300);
    });
});

ORVO_SCREEN_PAGE("website-domain-dialog-narrow", [](const QString& dir, const QString& file) {
    return shootPages(dir, file, kNarrow, [](WebsitePagesScreen* page) {
        spawn(page->openDomain());
        waitForDialog(page);
        screens::settle(300);
    });
});

ORVO_SCREEN_PAGE("website-editor", [](const QString& dir, const QString& file) {
    return shootEditor(dir, file, screens::kWindowSize, 0, true);
});

// The arguments are positional, so openCards has to be spelled out as false to reach askToLeave.
ORVO_SCREEN_PAGE("website-editor-unsaved-dialog", [](const QString& dir, const QString& file) {
    return shootEditor(dir, file, screens::kWindowSize, 0, false, true);
});

ORVO_SCREEN_PAGE("website-editor-unsaved-dialog-narrow", [](const QString& dir, const QString& file) {
    return shootEditor(dir, file, kNarrow, 0, false, true);
});

ORVO_SCREEN_PAGE("website-editor-html", [](const QString& dir, const QString& file) {
    return shootEditor(dir, file, screens::kWindowSize, 1);
});

// The number goes to selectTab as it is, so if the editor's tabs are reordered, the numbers here
// and in the narrow picture have to follow.
ORVO_SCREEN_PAGE("website-editor-global", [](const QString& dir, const QString& file) {
    return shootEditor(dir, file, screens::kWindowSize, 4);
});

ORVO_SCREEN_PAGE("website-editor-stacked", [](const QString& dir, const QString& file) {
    return shootEditor(dir, file, kStacked, 0);
});

ORVO_SCREEN_PAGE("website-editor-html-narrow", [](const QString& dir, const QString& file) {
    return shootEditor(dir, file, kNarrow, 1);
});

ORVO_SCREEN_PAGE("website-editor-global-narrow", [](const QString& dir, const QString& file) {
    return shootEditor(dir, file, kNarrow, 4);
});
