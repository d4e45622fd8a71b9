/*
 * Holds the longer bodies of the fakes and installs a full set of them in the platform registry.
 * The window manager keeps its state in plain fields, which its commands change and its questions
 * read back, so a test can follow a sequence of calls without a real window. installFakes()
 * empties the registry, then hands over one new object per service and returns plain pointers to
 * them. The held secure store suspends its calls here until its signal comes.
 */
#include "fakes.h"

#include <QCoreApplication>
#include <QCoroSignal>

namespace orvo::test {

FakeWindowManager::~FakeWindowManager()
{
    // The fake owns the content widget. The QPointer is null if the widget was destroyed
    // elsewhere, so nothing is deleted twice.
    delete content.data();
}

void FakeWindowManager::waitUntilReadyToShow(const platform::WindowOptions& o, std::function<void()> then)
{
    calls << QStringLiteral("waitUntilReadyToShow");
    options = o;
    // The callback is stored before `ready` is checked, because becomeReady() takes it from there.
    // With `ready` already set it runs within this call.
    m_pending = std::move(then);
    if (ready)
        becomeReady();
}

void FakeWindowManager::becomeReady()
{
    ready = true;
    // The member is emptied before the callback runs, so a second becomeReady() does not run it
    // again, and a callback that registers a new one does not have it wiped afterwards.
    if (auto then = std::exchange(m_pending, nullptr))
        then();
}

void FakeWindowManager::setContent(QWidget* root)
{
    calls << QStringLiteral("setContent");
    // The old content is deleted first, so `root` must be another widget than the one held now.
    delete content.data();
    content = root;
}

void FakeWindowManager::show() { calls << QStringLiteral("show"); visible = true; }
void FakeWindowManager::hide() { calls << QStringLiteral("hide"); visible = false; }
void FakeWindowManager::focus() { calls << QStringLiteral("focus"); focused = true; }
void FakeWindowManager::restore() { calls << QStringLiteral("restore"); minimized = false; }
// Minimizing also drops the focus; restore() does not give it back, only focus() does.
void FakeWindowManager::minimize() { calls << QStringLiteral("minimize"); minimized = true; focused = false; }
void FakeWindowManager::maximize() { calls << QStringLiteral("maximize"); maximized = true; }
void FakeWindowManager::unmaximize() { calls << QStringLiteral("unmaximize"); maximized = false; }
void FakeWindowManager::setAlwaysOnTop(bool onTop)
{
    calls << (onTop ? QStringLiteral("alwaysOnTop:true") : QStringLiteral("alwaysOnTop:false"));
    alwaysOnTop = onTop;
}

std::optional<bool> FakeWindowManager::isVisible() const { return questionsFail ? std::nullopt : std::optional(visible); }
std::optional<bool> FakeWindowManager::isMinimized() const { return questionsFail ? std::nullopt : std::optional(minimized); }
std::optional<bool> FakeWindowManager::isMaximized() const { return questionsFail ? std::nullopt : std::optional(maximized); }
std::optional<bool> FakeWindowManager::isFocused() const { return questionsFail ? std::nullopt : std::optional(focused); }

void FakeWindowManager::setPreventClose(bool prevent)
{
    calls << (prevent ? QStringLiteral("preventClose:true") : QStringLiteral("preventClose:false"));
    preventClose = prevent;
}

std::optional<bool> FakeWindowManager::isPreventClose() const { return questionsFail ? std::nullopt : std::optional(preventClose); }

void FakeWindowManager::close()
{
    calls << QStringLiteral("close");
    // With closing prevented the window stays visible and only the signal goes out, leaving the
    // decision to whoever listens. Otherwise it is merely hidden: `destroyed` is set by destroy()
    // alone.
    if (preventClose)
        Q_EMIT closeRequested();
    else
        visible = false;
}

void FakeWindowManager::destroy()
{
    calls << QStringLiteral("destroy");
    destroyed = true;
    visible = false;
}

void FakeWindowManager::setDragArea(QWidget* area) { dragAreas << area; }

// Finishes without suspending. The answer is not used up, so further dialogs get the same one
// until the test changes `nextOpen`.
QCoro::Task<QStringList> FakeFileDialogs::openFiles(QString, QStringList, bool)
{
    ++opened;
    co_return nextOpen;
}

QCoro::Task<QString> FakeFileDialogs::saveFile(QString title, QString suggestedName, QStringList filters)
{
    ++opened;
    lastSuggestedName = suggestedName;
    lastSaveTitle = title;
    lastSaveFilters = filters;
    co_return nextSave;
}

Fakes installFakes()
{
    using platform::Registry;
    // The services own widgets and Qt objects: they must go while the application still exists,
    // not among the static destructors after it.
    static const bool cleanupRegistered = [] {
        // Being the initializer of a static, this adds the routine once, however often the fakes
        // are installed.
        qAddPostRoutine([] { Registry::reset(); });
        return true;
    }();
    Q_UNUSED(cleanupRegistered);
    // The registry owned the earlier set, so pointers from a previous Fakes must not be used from
    // here on.
    Registry::reset();
    Fakes f;
    auto fileDialogs = std::make_unique<FakeFileDialogs>();
    // The pointer is taken before the move, which leaves the unique_ptr null. The same order holds
    // for each service below.
    f.fileDialogs = fileDialogs.get();
    Registry::registerFileDialogs(std::move(fileDialogs));
    auto notifications = std::make_unique<FakeNotifications>();
    f.notifications = notifications.get();
    Registry::registerNotifications(std::move(notifications));
    auto package = std::make_unique<FakePackageInfo>();
    f.packageInfo = package.get();
    Registry::registerPackageInfo(std::move(package));
    auto clipboard = std::make_unique<FakeClipboardImages>();
    f.clipboard = clipboard.get();
    Registry::registerClipboardImages(std::move(clipboard));
    auto screen = std::make_unique<FakeScreenInfo>();
    f.screen = screen.get();
    Registry::registerScreenInfo(std::move(screen));
    auto prefs = std::make_unique<platform::MemoryPreferenceStore>();
    f.preferences = prefs.get();
    Registry::registerPreferences(std::move(prefs));
    auto tray = std::make_unique<FakeTray>();
    f.tray = tray.get();
    Registry::registerTray(std::move(tray));
    auto window = std::make_unique<FakeWindowManager>();
    f.window = window.get();
    Registry::registerWindowManager(std::move(window));
    auto secure = std::make_unique<platform::MemorySecureStore>();
    f.secureStore = secure.get();
    Registry::registerSecureStore(std::move(secure));
    auto launch = std::make_unique<FakeLaunchAtLogin>();
    f.launchAtLogin = launch.get();
    Registry::registerLaunchAtLogin(std::move(launch));
    auto text = std::make_unique<FakeClipboardText>();
    f.clipboardText = text.get();
    Registry::registerClipboardText(std::move(text));
    return f;
}

QCoro::Task<> HeldSecureStore::held()
{
    if (!hold)
        co_return;
    // `waiting` is raised before the suspension, so a test can see that a call has arrived before
    // it releases it. `hold` is not read again after waking: a released call goes on even while
    // `hold` stays set, and the next call waits anew.
    ++waiting;
    co_await qCoro(this, &HeldSecureStore::released);
    --waiting;
}

}  // namespace orvo::test
