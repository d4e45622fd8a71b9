// The communication pages over the stand-in's data.
//
// Team chat: the page at the window's full width with the big group open (a day separator, a
// quote, reactions, a picture, file chips, shared contacts, deleted and edited messages, two
// colleagues typing), the people tab, the narrow window with the list and with the group open,
// and the first load failed. Every team-chat page starts from the stand-in's seed, so that what
// one page marks read does not change the next.

#include "screens.h"

#include "dev_server.h"

#include "models/json_readers.h"
#include "screens/comms/team_chat_screen.h"
#include "screens/comms/team_chat_state.h"

#include <QJsonObject>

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

// Opens the big group and lets its newest page and its pictures arrive.
void openBigGroup(TeamChatState& state)
{
    for (const ChatRecord& conversation : state.conversations()) {
        if (asInt(conversation->value(QStringLiteral("id"))) == kBigGroup) {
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

}  // namespace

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
