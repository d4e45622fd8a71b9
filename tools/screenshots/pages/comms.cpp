// The communication pages over the stand-in's data.
//
// Team chat: the page at the window's full width with the big group open (a day separator, a
// quote, reactions, a picture, file chips, shared contacts, deleted and edited messages, two
// colleagues typing), the people tab, the narrow window with the list and with the group open,
// and the first load failed; the message menu, the composer replying with files and contacts
// waiting, the new-group dialog, the info sheet as the group's owner and as a plain member, and the
// contact picker with picks. Every team-chat page starts from the stand-in's seed, so that what
// one page marks read does not change the next.

#include "screens.h"

#include "dev_server.h"

#include "api/api_client.h"
#include "models/json_readers.h"
#include "screens/comms/team_chat_screen.h"
#include "screens/comms/team_chat_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/clickable_row.h"

#include <QCheckBox>
#include <QJsonObject>
#include <QLineEdit>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

// ---- team chat ----------------------------------------------------------------------------

constexpr QSize kChatNarrow(360, 720);
constexpr qint64 kBigGroup = 11;

struct ChatShot {
    std::unique_ptr<QWidget> page;
    TeamChatScreen* screen = nullptr;
};

// The team-chat page at `size` once its lists have loaded, from the stand-in's seed.
std::optional<ChatShot> openTeamChat(QSize size, const std::function<void()>& before = {})
{
    if (!screens::signIn())
        return std::nullopt;
    screens::server()->control(QStringLiteral("team-chat-reset"));
    if (before)
        before();
    ChatShot shot;
    shot.screen = new TeamChatScreen;
    shot.page = screens::hostScreen(shot.screen, size);
    screens::settle(600);
    return shot;
}

// Opens the big group (or `id`) and lets its newest page and its pictures arrive.
void openBigGroup(TeamChatState& state, qint64 id = kBigGroup)
{
    for (const ChatRecord& conversation : state.conversations()) {
        if (asInt(conversation->value(QStringLiteral("id"))) == id) {
            state.select(conversation);
            break;
        }
    }
    screens::settle(900);
}

// Two colleagues typing in the big group, as the socket tells it.
void typeInBigGroup(TeamChatState& state)
{
    state.onSocketEvent(QStringLiteral("typing"), {{"conversation_id", kBigGroup}, {"user_id", 802}, {"first_name", "Ольга"}, {"is_typing", true}});
    state.onSocketEvent(QStringLiteral("typing"), {{"conversation_id", kBigGroup}, {"user_id", 803}, {"first_name", "Emily"}, {"is_typing", true}});
    screens::settle(150);
}

bool shootTeamChatGroup(const QString& dir, const QString& file, QSize size)
{
    std::optional<ChatShot> shot = openTeamChat(size);
    if (!shot)
        return false;
    openBigGroup(shot->screen->state());
    typeInBigGroup(shot->screen->state());
    return screens::save(shot->page.get(), dir, file, size);
}

bool shootTeamChatPeople(const QString& dir, const QString& file)
{
    std::optional<ChatShot> shot = openTeamChat(screens::kWindowSize);
    if (!shot)
        return false;
    shot->screen->state().setTab(1);
    return screens::save(shot->page.get(), dir, file);
}

bool shootTeamChatList(const QString& dir, const QString& file, QSize size)
{
    std::optional<ChatShot> shot = openTeamChat(size);
    if (!shot)
        return false;
    return screens::save(shot->page.get(), dir, file, size);
}

bool shootTeamChatFailed(const QString& dir, const QString& file)
{
    std::optional<ChatShot> shot = openTeamChat(screens::kWindowSize, [] {
        screens::failNext(QStringLiteral("/team-chat/conversations"), 1, QStringLiteral("The chat service is not available right now"));
    });
    if (!shot)
        return false;
    const bool ok = screens::save(shot->page.get(), dir, file);
    screens::dropPlantedFailures(QStringLiteral("/team-chat/conversations"));
    return ok;
}

// The newest message of the open conversation by the signed-in user (`own`) or by another.
ChatRecord newestBy(const TeamChatState& state, bool own)
{
    for (auto it = state.messages().rbegin(); it != state.messages().rend(); ++it) {
        const bool mine = asInt((*it)->value(QStringLiteral("sender_id"))) == TeamChatState::ownUserId();
        if (mine == own && !asBool((*it)->value(QStringLiteral("is_deleted"))))
            return *it;
    }
    return nullptr;
}

ChatRecords someContacts(int count)
{
    try {
        const QJsonObject answer = test::runTask(ApiClient::instance().get(QStringLiteral("/team-chat/contacts"),
                                                                              QueryMap{{QStringLiteral("limit"), QString::number(count)}}));
        return chatRecordsOf(answer);
    } catch (const std::exception&) {
        return {};
    }
}

// The big group open, then `stage` on the page (a dialog opened, the composer filled); the shot,
// then every dialog closed.
bool shootTeamChatStaged(const QString& dir, const QString& file, QSize size, qint64 open,
                         const std::function<void(TeamChatScreen&)>& stage)
{
    std::optional<ChatShot> shot = openTeamChat(size);
    if (!shot)
        return false;
    openBigGroup(shot->screen->state(), open);
    stage(*shot->screen);
    screens::settle(700);
    const bool ok = screens::save(shot->page.get(), dir, file, size);
    while (ModalLayer* layer = ModalLayer::topmost(shot->page.get())) {
        layer->closeWithoutValue();
        screens::settle(100);
    }
    return ok;
}

void openOwnMessageMenu(TeamChatScreen& screen)
{
    if (ChatRecord message = newestBy(screen.state(), true))
        spawn(screen.state().messageMenu(message));
}

void replyWithPending(TeamChatScreen& screen)
{
    TeamChatState& state = screen.state();
    if (ChatRecord message = newestBy(state, false))
        state.setReplyTo(message);
    state.setPendingAttachments({makeChatRecord({{"name", "price-list-2026.pdf"}, {"kind", "file"}}),
                                 makeChatRecord({{"name", "showroom.jpg"}, {"kind", "image"}})});
    state.setPendingContacts(someContacts(2));
    state.setComposer({QStringLiteral("Here are the files and the two contacts"), 0, 0});
}

void openNewGroup(TeamChatScreen& screen)
{
    spawn(screen.state().newGroup());
    screens::settle(500);
    ModalLayer* dialog = ModalLayer::topmost(screen.window());
    if (!dialog)
        return;
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("chatGroupName")))
        name->setText(QStringLiteral("Showroom opening"));
    const QList<QCheckBox*> ticks = dialog->findChildren<QCheckBox*>(QStringLiteral("chatGroupPerson"));
    for (int i : {1, 4})
        if (i < ticks.size())
            ticks[i]->click();
}

void openInfo(TeamChatScreen& screen) { spawn(screen.showInfo()); }

void shareWithPicks(TeamChatScreen& screen)
{
    screen.state().setPendingContacts(someContacts(2));
    spawn(screen.state().shareContacts());
    screens::settle(900);
    if (ModalLayer* dialog = ModalLayer::topmost(screen.window())) {
        const QList<QCheckBox*> ticks = dialog->findChildren<QCheckBox*>(QStringLiteral("chatShareTick"));
        if (ticks.size() > 3)
            ticks[3]->click();
    }
}

}  // namespace

ORVO_SCREEN_PAGE("team-chat-menu", [](const QString& dir, const QString& file) {
    return shootTeamChatStaged(dir, file, screens::kWindowSize, kBigGroup, openOwnMessageMenu);
});

ORVO_SCREEN_PAGE("team-chat-menu-narrow", [](const QString& dir, const QString& file) {
    return shootTeamChatStaged(dir, file, kChatNarrow, kBigGroup, openOwnMessageMenu);
});

ORVO_SCREEN_PAGE("team-chat-compose", [](const QString& dir, const QString& file) {
    return shootTeamChatStaged(dir, file, screens::kWindowSize, kBigGroup, replyWithPending);
});

ORVO_SCREEN_PAGE("team-chat-compose-narrow", [](const QString& dir, const QString& file) {
    return shootTeamChatStaged(dir, file, kChatNarrow, kBigGroup, replyWithPending);
});

ORVO_SCREEN_PAGE("team-chat-new-group", [](const QString& dir, const QString& file) {
    return shootTeamChatStaged(dir, file, screens::kWindowSize, kBigGroup, openNewGroup);
});

ORVO_SCREEN_PAGE("team-chat-info-admin", [](const QString& dir, const QString& file) {
    return shootTeamChatStaged(dir, file, screens::kWindowSize, kBigGroup, openInfo);
});

// The sales team, where the demo author is a plain member.
ORVO_SCREEN_PAGE("team-chat-info-member", [](const QString& dir, const QString& file) {
    return shootTeamChatStaged(dir, file, screens::kWindowSize, 10, openInfo);
});

ORVO_SCREEN_PAGE("team-chat-info-narrow", [](const QString& dir, const QString& file) {
    return shootTeamChatStaged(dir, file, kChatNarrow, kBigGroup, openInfo);
});

ORVO_SCREEN_PAGE("team-chat-share", [](const QString& dir, const QString& file) {
    return shootTeamChatStaged(dir, file, screens::kWindowSize, kBigGroup, shareWithPicks);
});

ORVO_SCREEN_PAGE("team-chat-share-narrow", [](const QString& dir, const QString& file) {
    return shootTeamChatStaged(dir, file, kChatNarrow, kBigGroup, shareWithPicks);
});

ORVO_SCREEN_PAGE("team-chat", [](const QString& dir, const QString& file) {
    return shootTeamChatGroup(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("team-chat-people", [](const QString& dir, const QString& file) { return shootTeamChatPeople(dir, file); });

ORVO_SCREEN_PAGE("team-chat-narrow", [](const QString& dir, const QString& file) {
    return shootTeamChatList(dir, file, kChatNarrow);
});

ORVO_SCREEN_PAGE("team-chat-narrow-conversation", [](const QString& dir, const QString& file) {
    return shootTeamChatGroup(dir, file, kChatNarrow);
});

ORVO_SCREEN_PAGE("team-chat-919", [](const QString& dir, const QString& file) {
    return shootTeamChatGroup(dir, file, QSize(919, 760));
});

ORVO_SCREEN_PAGE("team-chat-failed", [](const QString& dir, const QString& file) { return shootTeamChatFailed(dir, file); });
