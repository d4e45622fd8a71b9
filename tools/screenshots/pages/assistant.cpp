// The AI assistant over the dashboard: the launcher alone, the floating window with a formatted
// reply, its table, attachment chips and the typing dots of the next answer, a proposed batch of
// changes with the results of actions already run, the window filling a narrow application
// window, and the saved-conversation panel.

#include "screens.h"

#include "dev_server.h"
#include "fakes.h"
#include "task_runner.h"

#include "orvo_app.h"
#include "platform/platform.h"
#include "screens/assistant/ai_chat_overlay.h"
#include "screens/assistant/ai_chat_overlay_state.h"
#include "screens/shell/app_shell.h"
#include "screens/shell/app_shell_state.h"
#include "state/app_state.h"
#include "utils/spawn.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

// The narrowest window the program allows, well below the 700 where the window fills it.
constexpr QSize kNarrow(360, 760);

// Local files for the attach dialog to pick: the upload reads them from disk.
QStringList attachableFiles(const QTemporaryDir& dir, const QStringList& names)
{
    QStringList paths;
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("id,name,price\n1,Arabica 1 kg,9800\n2,Green tea,4200\n");
        paths << path;
    }
    return paths;
}

// The program's root view showing the dashboard at `size`, with the assistant's state handed to
// `prepare`, then saved.
bool renderAssistant(const QString& dir, const QString& file, QSize size,
                     const std::function<void(AiChatOverlayState&)>& prepare)
{
    if (!screens::signIn())
        return false;
    screens::server()->control(QStringLiteral("assistant-reset"));
    auto root = std::make_unique<OrvoApp>(AppState::instance());
    auto* shell = root->findChild<AppShell*>();
    shell->state().open(QStringLiteral("main"));
    root->resize(size);
    root->show();
    screens::settle(300);
    AiChatOverlayState& state = shell->aiChatOverlay()->state();
    prepare(state);
    screens::settle(400);
    const bool ok = screens::save(root.get(), dir, file, size);
    state.close();
    return ok;
}

void say(AiChatOverlayState& state, const QString& text)
{
    state.setInput(text);
    test::runTask(state.send());
}

// An answer that takes its time, so that the typing dots show while it is awaited.
void startSlowQuestion(AiChatOverlayState& state, const QString& text)
{
    screens::server()->control(QStringLiteral("delay-next"),
                               {{QStringLiteral("ms"), 4000}, {QStringLiteral("path"), QStringLiteral("/chat/message")}});
    state.setInput(text);
    spawn(state.send());
}

}  // namespace

ORVO_SCREEN_PAGE("assistant-launcher", [](const QString& dir, const QString& file) {
    return renderAssistant(dir, file, screens::kWindowSize, [](AiChatOverlayState&) {});
});

ORVO_SCREEN_PAGE("assistant-window", [](const QString& dir, const QString& file) {
    QTemporaryDir files;
    auto dialogs = std::make_unique<test::FakeFileDialogs>();
    dialogs->nextOpen = attachableFiles(files, {QStringLiteral("price-list.csv"), QStringLiteral("fail-export.xlsx")});
    platform::Registry::registerFileDialogs(std::move(dialogs));
    return renderAssistant(dir, file, screens::kWindowSize, [](AiChatOverlayState& state) {
        state.openChat();
        test::runTask(state.attach());
        say(state, QStringLiteral("What can ORVO do for my shop?"));
        startSlowQuestion(state, QStringLiteral("And what does it cost?"));
    });
});

ORVO_SCREEN_PAGE("assistant-changes", [](const QString& dir, const QString& file) {
    return renderAssistant(dir, file, screens::kWindowSize, [](AiChatOverlayState& state) {
        state.openChat();
        say(state, QStringLiteral("Run the sales report"));
        say(state, QStringLiteral("Add the new customer from the fair"));
    });
});

ORVO_SCREEN_PAGE("assistant-narrow", [](const QString& dir, const QString& file) {
    return renderAssistant(dir, file, kNarrow, [](AiChatOverlayState& state) {
        state.openChat();
        say(state, QStringLiteral("Show my customers"));
    });
});

ORVO_SCREEN_PAGE("assistant-sessions", [](const QString& dir, const QString& file) {
    return renderAssistant(dir, file, screens::kWindowSize, [](AiChatOverlayState& state) {
        state.openChat();
        test::runTask(state.loadSession(QStringLiteral("6f1c2a9e-0b4d-4c51-9a3e-1d2f3a4b5c01")));
        test::runTask(state.openSessions());
    });
});
