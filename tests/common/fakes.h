/*
 * Lets a test play the desktop: it sets a fake's public fields to choose the answers, runs library
 * code, and then reads the same fields to see what was asked for. Small helpers emit the signals a
 * user would cause, such as a tray click or a close request. installFakes() registers one set and
 * returns pointers to it, while the broken and the held secure store are not part of that set and
 * have to be put in place by the test that wants them.
 */
#pragma once

// Fakes of every platform service, for tests that run the library without a desktop.

#include "platform/platform.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace orvo::test {

// Records every call in `calls` (by name, in order). The "ready" callback of
// waitUntilReadyToShow runs only when the test calls becomeReady().
class FakeWindowManager : public platform::WindowManager {
    Q_OBJECT
public:
    ~FakeWindowManager() override;

    void waitUntilReadyToShow(const platform::WindowOptions& options, std::function<void()> then) override;
    void setContent(QWidget* root) override;
    void show() override;
    void hide() override;
    void focus() override;
    void restore() override;
    void minimize() override;
    void maximize() override;
    void unmaximize() override;
    void setAlwaysOnTop(bool onTop) override;
    std::optional<bool> isVisible() const override;
    std::optional<bool> isMinimized() const override;
    std::optional<bool> isMaximized() const override;
    std::optional<bool> isFocused() const override;
    void setPreventClose(bool prevent) override;
    std::optional<bool> isPreventClose() const override;
    void close() override;
    void destroy() override;
    void setDragArea(QWidget* area) override;

    // Also leaves `ready` set, so a later waitUntilReadyToShow() runs its callback at once.
    void becomeReady();
    // Emits the signal whatever `preventClose` says and records nothing, unlike close().
    void requestClose() { Q_EMIT closeRequested(); }

    // Two entries carry their argument, as in "alwaysOnTop:true" and "preventClose:false".
    // Questions, setDragArea() and becomeReady() leave no entry here.
    QStringList calls;
    std::optional<platform::WindowOptions> options;
    bool ready = false;
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    bool focused = false;
    bool alwaysOnTop = false;
    bool preventClose = false;
    bool destroyed = false;
    bool questionsFail = false;  // every question answers "cannot tell"
    // Owned: setContent() deletes the previous widget and the destructor the last one. It turns
    // null if the widget dies earlier.
    QPointer<QWidget> content;
    // Not owned; an entry turns null when its widget is destroyed, but stays in the list.
    QList<QPointer<QWidget>> dragAreas;

private:
    // Empty when no callback is waiting. A second waitUntilReadyToShow() before becomeReady()
    // replaces the first callback, which then never runs.
    std::function<void()> m_pending;
};

// With `available` false the setters still store their value and log the call; only the returned
// result tells the caller that it failed. A test can therefore check what was attempted without a
// tray.
class FakeTray : public platform::TrayService {
    Q_OBJECT
public:
    bool isAvailable() const override { return available; }
    bool setIcon(const QString& path) override { icon = path; calls << QStringLiteral("setIcon"); return available; }
    bool setToolTip(const QString& text) override { toolTip = text; calls << QStringLiteral("setToolTip"); return available; }
    bool setContextMenu(const QList<platform::TrayMenuItem>& items) override { menu = items; calls << QStringLiteral("setContextMenu"); return available; }
    void popUpContextMenu() override { calls << QStringLiteral("popUpContextMenu"); }
    void destroy() override { destroyed = true; calls << QStringLiteral("destroy"); }

    void pressLeft() { Q_EMIT leftMouseDown(); }
    void pressRight() { Q_EMIT rightMouseDown(); }
    // Emits the key as given, without looking it up in `menu`, so a test can also send a key that
    // no item has.
    void choose(const QString& key) { Q_EMIT menuItemClicked(key); }

    bool available = true;
    bool destroyed = false;
    QString icon;
    QString toolTip;
    QList<platform::TrayMenuItem> menu;
    QStringList calls;
};

class FakeNotifications : public platform::NotificationService {
    Q_OBJECT
public:
    struct Shown {
        QString tag;
        QString title;
        QString body;
    };
    bool setup(const QString& name) override { appName = name; return available; }
    // While unavailable, a notification is refused and leaves no trace in `shown`.
    bool show(const QString& tag, const QString& title, const QString& body) override
    {
        if (!available)
            return false;
        shown.append({tag, title, body});
        return true;
    }
    // `index` counts the accepted notifications from 0 and must be within `shown`. The signal
    // carries the tag, so the listener learns which one was clicked from that alone.
    void click(int index) { Q_EMIT activated(shown.at(index).tag); }

    bool available = true;
    QString appName;
    QList<Shown> shown;
};

class FakeLaunchAtLogin : public platform::LaunchAtLogin {
public:
    void setup(const QString& name, const QString& path) override { appName = name; appPath = path; }
    // An empty optional means the state cannot be told, which differs from a plain false for
    // "off".
    std::optional<bool> isEnabled() const override
    {
        if (fails)
            return std::nullopt;
        return enabled;
    }
    // A failing call leaves `enabled` as it was, so a test can check that the caller does not take
    // its wish for the result.
    bool setEnabled(bool on) override
    {
        if (fails)
            return false;
        enabled = on;
        return true;
    }
    bool enabled = false;
    bool fails = false;
    QString appName;
    QString appPath;
};

class FakeFileDialogs : public platform::FileDialogs {
public:
    QCoro::Task<QStringList> openFiles(QString title, QStringList filters, bool multiple) override;
    QCoro::Task<QString> saveFile(QString title, QString suggestedName, QStringList filters) override;

    // Both answers start empty and stay in place after use; set them before the code under test
    // opens the dialog.
    QStringList nextOpen;  // what the next open dialog "picks"
    QString nextSave;
    QString lastSuggestedName;
    QString lastSaveTitle;
    QStringList lastSaveFilters;
    // Counts open and save dialogs together.
    int opened = 0;
};

class FakeClipboardImages : public platform::ClipboardImages {
public:
    std::optional<QByteArray> readImagePng() const override { return image; }
    // No image until the test sets one.
    std::optional<QByteArray> image;
};

// The clipboard's text kept in `text`; `writes` counts what was put there.
class FakeClipboardText : public platform::ClipboardText {
public:
    QString readText() const override { return text; }
    void writeText(const QString& value) override
    {
        text = value;
        ++writes;
    }
    QString text;
    // Counts each writeText(), even one that repeats the same text. Assigning `text` directly, to
    // prepare the clipboard, is not counted.
    int writes = 0;
};

class FakeScreenInfo : public platform::ScreenInfo {
public:
    std::optional<QRect> primaryAvailableGeometry() const override { return geometry; }
    qreal devicePixelRatio() const override { return 1.0; }
    // Can be reset to an empty optional to act out a screen whose geometry is unknown.
    std::optional<QRect> geometry = QRect(0, 0, 1920, 1080);
};

class FakePackageInfo : public platform::PackageInfo {
public:
    QString appName() const override { return QStringLiteral("ORVO"); }
    QString packageName() const override { return QStringLiteral("orvo_app"); }
    QString version() const override { return QStringLiteral("1.0.0"); }
    QString buildNumber() const override { return QStringLiteral("1"); }
};

// A secure store whose backend is gone: every call fails (the library must cope).
class BrokenSecureStore : public platform::SecureStore {
public:
    // Gives the same answer as for a key that was never stored, so a caller can tell the broken
    // backend only by write(), remove() or persists().
    QCoro::Task<std::optional<QString>> read(QString) override { co_return std::nullopt; }
    QCoro::Task<bool> write(QString, QString) override { co_return false; }
    QCoro::Task<bool> remove(QString) override { co_return false; }
    bool persists() const override { return false; }
};

// A secure store that answers only when the test lets it, as a real keyring does while it asks
// the user to unlock it: with `hold` set, every call waits for release().
class HeldSecureStore : public QObject, public platform::MemorySecureStore {
    Q_OBJECT
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // The wait comes before the store is touched, so a held read returns what is stored after
        // its release, not what was there when it was called. The key is taken by value because
        // the coroutine outlives the caller's expression while it is suspended.
        co_await held();
        co_return co_await platform::MemorySecureStore::read(key);
    }
    QCoro::Task<bool> write(QString key, QString value) override
    {
        // Until the release the old value stays in the store; the new one waits in the coroutine.
        co_await held();
        co_return co_await platform::MemorySecureStore::write(key, value);
    }
    QCoro::Task<bool> remove(QString key) override
    {
        co_await held();
        co_return co_await platform::MemorySecureStore::remove(key);
    }

    // Wakes the calls that are waiting now and does not clear `hold`. To let later calls straight
    // through, set `hold` to false as well.
    void release() { Q_EMIT released(); }

    bool hold = false;
    // Calls suspended at this moment; a test can wait for it to rise before calling release(),
    // since a release with nobody waiting has no effect on later calls.
    int waiting = 0;

Q_SIGNALS:
    void released();

private:
    QCoro::Task<> held();
};

// Pointers to the fakes registered by installFakes(); owned by the registry.
struct Fakes {
    FakeFileDialogs* fileDialogs = nullptr;
    FakeNotifications* notifications = nullptr;
    FakePackageInfo* packageInfo = nullptr;
    FakeClipboardImages* clipboard = nullptr;
    FakeScreenInfo* screen = nullptr;
    // This and `secureStore` are the platform layer's own in-memory stores, not classes written
    // for the tests.
    platform::MemoryPreferenceStore* preferences = nullptr;
    FakeTray* tray = nullptr;
    FakeWindowManager* window = nullptr;
    platform::MemorySecureStore* secureStore = nullptr;
    FakeLaunchAtLogin* launchAtLogin = nullptr;
    FakeClipboardText* clipboardText = nullptr;
};

// Resets the registry and registers a fresh fake of every service, in the runner's order.
Fakes installFakes();

}  // namespace orvo::test
