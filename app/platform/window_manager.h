#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace orvo::platform {

// What the library asks of the main window before it is first shown.
struct WindowOptions {
    QSize size{1440, 880};
    QSize minimumSize{360, 600};
    bool center = true;
    bool transparentBackground = true;
    bool hideTitleBar = true;
    QString title = QStringLiteral("ORVO");

    friend bool operator==(const WindowOptions&, const WindowOptions&) = default;
};

// The main window as the library sees it. Questions answer nothing (std::nullopt) when the host
// cannot tell; callers decide what an unanswered question means.
class WindowManager : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~WindowManager() override = default;

    // Calls `then` once the window can be shown, with `options` applied. Never blocks.
    virtual void waitUntilReadyToShow(const WindowOptions& options, std::function<void()> then) = 0;

    // Puts the library's root view into the window; the window takes ownership.
    virtual void setContent(QWidget* root) = 0;

    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void focus() = 0;
    virtual void restore() = 0;
    virtual void minimize() = 0;
    virtual void maximize() = 0;
    virtual void unmaximize() = 0;
    virtual void setAlwaysOnTop(bool onTop) = 0;

    virtual std::optional<bool> isVisible() const = 0;
    virtual std::optional<bool> isMinimized() const = 0;
    virtual std::optional<bool> isMaximized() const = 0;
    virtual std::optional<bool> isFocused() const = 0;

    // While prevent-close is on, a close request only emits closeRequested().
    virtual void setPreventClose(bool prevent) = 0;
    virtual std::optional<bool> isPreventClose() const = 0;

    // Asks the window to close as its own close button would: while prevent-close is on, this
    // only emits closeRequested().
    virtual void close() = 0;
    // Closes the window for good and ends the program, whether the window is shown or hidden.
    virtual void destroy() = 0;

    // Pressing the mouse on `area` (and not on a child that takes the press) drags the window;
    // a double click toggles maximised.
    virtual void setDragArea(QWidget* area) = 0;

Q_SIGNALS:
    void closeRequested();
    // Visible, minimised, maximised or focused changed.
    void windowStateChanged();
};

}  // namespace orvo::platform
