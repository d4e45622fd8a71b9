// The e-mail inbox over the stand-in's mail: wide with a thread open beside the list (its AI box,
// attachments and an outbound reply), the narrowest window with its list and with a thread pushed
// as a page, the compose and reply sheets, and the empty and failed lists (at the first load,
// and for a search after it).

#include "screens.h"

#include "screens/comms/email_screen.h"
#include "screens/comms/email_state.h"
#include "screens/comms/thread_view.h"
#include "screens/comms/thread_view_state.h"
#include "screens/shell/pushed_pages.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

// Registers the pictures of the e-mail inbox, each a page name with a window size and a
// preparation step. They go through shootInbox, which signs in, shows a fresh EmailScreen, polls
// its state until the inbox is in, runs the preparation, saves the picture and then closes the
// dialogs and pushed pages left open. The preparations start coroutines with spawn and do not
// await them, so the pauses between the steps give the dialogs and threads time to appear. The two
// failure pages plant a refusal for the thread list and drop it after the picture, so that it
// cannot reach a later page.
constexpr QSize kNarrow(360, 780);
const QString kShowcase = QStringLiteral("<CAM-1001@mail.ararat-trade.example>");

bool inboxReady(EmailScreen* page)
{
    const EmailState* s = page->state();
    // An error stands in for the statistics, so a refused thread list counts as loaded instead of
    // using up the whole poll. Accounts are needed either way, which keeps a state that has not
    // begun loading from passing as ready.
    return !s->loading() && !s->accounts().isEmpty() && (!s->stats().isEmpty() || s->error());
}

// The inbox at `size`; `prepare` runs once it loaded, and the picture is taken after it settled.
bool shootInbox(const QString& dir, const QString& file, QSize size, const std::function<void(EmailScreen*)>& prepare = {})
{
    if (!screens::signIn())
        return false;
    auto page = std::make_unique<EmailScreen>();
    page->resize(size);
    page->show();
    QApplication::setActiveWindow(page.get());
    // At most 100 pauses of 50 ms, about five seconds. Running out is not a failure: the picture
    // is taken of whatever shows by then.
    for (int i = 0; i < 100 && !inboxReady(page.get()); ++i)
        screens::settle(50);
    screens::settle(200);
    // An empty function tests false, so a page without a preparation skips the long pause as well.
    if (prepare) {
        prepare(page.get());
        screens::settle(900);
    }
    const bool ok = screens::save(page.get(), dir, file, size);
    // Runs after the save, so the dialogs are in the picture. The topmost layer is looked up again
    // on each pass, which closes stacked dialogs from the top down.
    while (ModalLayer* layer = ModalLayer::topmost(page.get())) {
        layer->closeWithoutValue();
        screens::settle(100);
    }
    // A thread pushed as a page in the narrow window is no modal layer, so it is closed separately
    // while the screen still exists.
    PageStack::of(page.get())->closeAll();
    screens::settle(50);
    return ok;
}

void openShowcase(EmailScreen* page)
{
    spawn(page->openThread(kShowcase));
}

void replyInShowcase(EmailScreen* page)
{
    openShowcase(page);
    // The reply needs a loaded thread, so this waits up to 60 pauses of 50 ms. The view is tested
    // before its state because it is null until the thread opens.
    for (int i = 0; i < 60 && (!page->openThreadView() || page->openThreadView()->state()->loading()); ++i)
        screens::settle(50);
    if (ThreadView* view = page->openThreadView())
        spawn(view->reply());
    screens::settle(500);
    // Found by type and object name. Without a dialog the lookup gives null and the picture is
    // taken without the text.
    if (auto* body = ModalLayer::topmost(page) ? ModalLayer::topmost(page)->findChild<QPlainTextEdit*>(QStringLiteral("body")) : nullptr)
        body->setPlainText(QStringLiteral("Շնորհակալություն, պայմանագիրը կստորագրենք երկուշաբթի։"));
}

void composeNew(EmailScreen* page)
{
    spawn(page->compose());
    screens::settle(500);
    if (ModalLayer* layer = ModalLayer::topmost(page)) {
        if (auto* to = layer->findChild<QLineEdit*>(QStringLiteral("to")))
            to->setText(QStringLiteral("olivia.brown@example.com, mark.wilson@example.com"));
        if (auto* subject = layer->findChild<QLineEdit*>(QStringLiteral("subject")))
            subject->setText(QStringLiteral("Spring price list"));
    }
}

}  // namespace

ORVO_SCREEN_PAGE("email-inbox", [](const QString& dir, const QString& file) {
    return shootInbox(dir, file, screens::kWindowSize, openShowcase);
});

ORVO_SCREEN_PAGE("email-inbox-unselected", [](const QString& dir, const QString& file) {
    return shootInbox(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("email-inbox-narrow", [](const QString& dir, const QString& file) {
    return shootInbox(dir, file, kNarrow);
});

ORVO_SCREEN_PAGE("email-inbox-thread-narrow", [](const QString& dir, const QString& file) {
    return shootInbox(dir, file, kNarrow, openShowcase);
});

ORVO_SCREEN_PAGE("email-inbox-compose-dialog", [](const QString& dir, const QString& file) {
    return shootInbox(dir, file, screens::kWindowSize, composeNew);
});

ORVO_SCREEN_PAGE("email-inbox-compose-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootInbox(dir, file, kNarrow, composeNew);
});

ORVO_SCREEN_PAGE("email-inbox-reply-dialog", [](const QString& dir, const QString& file) {
    return shootInbox(dir, file, screens::kWindowSize, replyInShowcase);
});

ORVO_SCREEN_PAGE("email-inbox-empty", [](const QString& dir, const QString& file) {
    return shootInbox(dir, file, screens::kWindowSize, [](EmailScreen* page) {
        page->findChild<QLineEdit*>(QStringLiteral("emailSearch"))->setText(QStringLiteral("zzz"));
    });
});

ORVO_SCREEN_PAGE("email-inbox-error", [](const QString& dir, const QString& file) {
    // Planted before the screen exists, so that its first load of the list meets the refusal.
    screens::failNext(QStringLiteral("/email/threads"), 1, QStringLiteral("Cannot reach the mail store"));
    const bool ok = shootInbox(dir, file, kNarrow);
    screens::dropPlantedFailures(QStringLiteral("/email/threads"));
    return ok;
});

// A search refused after the list was shown: its failure in the list, the search row kept.
ORVO_SCREEN_PAGE("email-inbox-search-error", [](const QString& dir, const QString& file) {
    const bool ok = shootInbox(dir, file, kNarrow, [](EmailScreen* page) {
        // Planted only now, after the first load, and before the text is set, since the new text
        // is what starts the search to be refused.
        screens::failNext(QStringLiteral("/email/threads"), 1, QStringLiteral("Cannot reach the mail store"));
        page->findChild<QLineEdit*>(QStringLiteral("emailSearch"))->setText(QStringLiteral("Invoice"));
    });
    screens::dropPlantedFailures(QStringLiteral("/email/threads"));
    return ok;
});
