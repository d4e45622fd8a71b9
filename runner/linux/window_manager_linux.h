/*
 * Carries out the library's window requests on one MainWindow and passes that window's close and
 * state signals on as its own. Once the window is gone, actions do nothing and state queries
 * answer nullopt.
 */
#pragma once

#include "platform/window_manager.h"

#include <QPointer>

namespace orvo::runner {

class MainWindow;

class LinuxWindowManager final : public platform::WindowManager {
    Q_OBJECT
public:
    explicit LinuxWindowManager(MainWindow* window);
    ~LinuxWindowManager() override;

    // With the window gone, `then` is not called; otherwise it runs from the event loop, after
    // this has returned.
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

    MainWindow* window() const { return m_window; }

private:
    // Guarded yet owning: the destructor deletes the window, which does nothing if it was already
    // deleted elsewhere.
    QPointer<MainWindow> m_window;
};

}  // namespace orvo::runner
