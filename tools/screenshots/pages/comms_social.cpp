// The social inbox over the stand-in's conversations: wide with a linked conversation open (every
// delivery mark, the failed reply, a picture and a video), wide with an unlinked one, the
// narrowest window with the list and with a conversation, the contact search dialog, and the
// page while the live stream is refused (the Offline mark).

#include "screens.h"

#include "dev_server.h"

#include "screens/comms/social_messages_screen.h"
#include "screens/comms/social_messages_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"

#include <QApplication>
#include <QLineEdit>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

constexpr QSize kNarrow(360, 760);
const QString kShowcase = QStringLiteral("fb:t_10045");
const QString kOdd = QStringLiteral("tg/chat 7781");
const QString kStream = QStringLiteral("/social-accounts/messages/stream");

bool ready(SocialMessagesScreen* page)
{
    const SocialMessagesState* s = page->state();
    return !s->loading() && !s->accounts().isEmpty() && !s->stats().isEmpty();
}

void openConversation(SocialMessagesScreen* page, const QString& id)
{
    for (const ChatRecord& c : page->state()->conversations()) {
        if (c->value(QStringLiteral("conversation_id")).toString() == id)
            spawn(page->state()->openConversation(c));
    }
}

// The inbox at `size` from the stand-in's seed; `prepare` runs once it loaded, and the picture is
// taken after it settled.
bool shootInbox(const QString& dir, const QString& file, QSize size, const std::function<void(SocialMessagesScreen*)>& prepare = {})
{
    if (!screens::signIn())
        return false;
    screens::server()->control(QStringLiteral("social-reset"));
    auto* screen = new SocialMessagesScreen;
    auto page = screens::hostScreen(screen, size);
    for (int i = 0; i < 100 && !ready(screen); ++i)
        screens::settle(50);
    screens::settle(200);
    if (prepare) {
        prepare(screen);
        screens::settle(900);
    }
    const bool ok = screens::save(page.get(), dir, file, size);
    while (ModalLayer* layer = ModalLayer::topmost(page.get())) {
        layer->closeWithoutValue();
        screens::settle(100);
    }
    return ok;
}

void searchContact(SocialMessagesScreen* page)
{
    openConversation(page, kOdd);
    screens::settle(600);
    spawn(page->linkContact());
    screens::settle(600);
    // The sender's name finds nobody here; a surname lists some.
    if (ModalLayer* layer = ModalLayer::topmost(page->window())) {
        if (auto* field = layer->findChild<QLineEdit*>(QStringLiteral("contactSearchField")))
            field->setText(QStringLiteral("Соколов"));
    }
}

}  // namespace

ORVO_SCREEN_PAGE("social-messages", [](const QString& dir, const QString& file) {
    return shootInbox(dir, file, screens::kWindowSize, [](SocialMessagesScreen* page) { openConversation(page, kShowcase); });
});

ORVO_SCREEN_PAGE("social-messages-unlinked", [](const QString& dir, const QString& file) {
    return shootInbox(dir, file, QSize(1100, 800), [](SocialMessagesScreen* page) { openConversation(page, kOdd); });
});

ORVO_SCREEN_PAGE("social-messages-narrow", [](const QString& dir, const QString& file) {
    return shootInbox(dir, file, kNarrow);
});

ORVO_SCREEN_PAGE("social-messages-conversation-narrow", [](const QString& dir, const QString& file) {
    return shootInbox(dir, file, kNarrow, [](SocialMessagesScreen* page) { openConversation(page, kShowcase); });
});

ORVO_SCREEN_PAGE("social-messages-contact-dialog", [](const QString& dir, const QString& file) {
    return shootInbox(dir, file, screens::kWindowSize, searchContact);
});

ORVO_SCREEN_PAGE("social-messages-contact-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootInbox(dir, file, kNarrow, searchContact);
});

ORVO_SCREEN_PAGE("social-messages-offline", [](const QString& dir, const QString& file) {
    screens::failNext(kStream, 3, QStringLiteral("Stream unavailable"));
    const bool ok = shootInbox(dir, file, QSize(960, 760));
    screens::dropPlantedFailures(kStream);
    return ok;
});
