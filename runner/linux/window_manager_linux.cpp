#include "linux/window_manager_linux.h"

#include "main_window.h"
#include "platform/platform.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace orvo::runner {

LinuxWindowManager::LinuxWindowManager(MainWindow* window) : m_window(window)
{
    connect(window, &MainWindow::closeRequested, this, &WindowManager::closeRequested);
    connect(window, &MainWindow::stateChanged, this, &WindowManager::windowStateChanged);
}

LinuxWindowManager::~LinuxWindowManager()
{
    delete m_window.data();
}

void LinuxWindowManager::waitUntilReadyToShow(const platform::WindowOptions& options, std::function<void()> then)
{
    if (!m_window)
        return;
    m_window->setWindowTitle(options.title);
    m_window->setMinimumSize(options.minimumSize);
    if (options.hideTitleBar)
        m_window->setWindowFlag(Qt::FramelessWindowHint, true);
    // A translucent top level needs a compositor to look right, and the root view paints the whole
    // window anyway; so the background is only left unpainted by the window itself.
    if (options.transparentBackground)
        m_window->setAttribute(Qt::WA_NoSystemBackground, true);

    QSize size = options.size.expandedTo(options.minimumSize);
    std::optional<QRect> area;
    if (auto* screen = platform::Registry::screenInfo())
        area = screen->primaryAvailableGeometry();
    if (area && area->isValid())
        size = size.boundedTo(area->size()).expandedTo(options.minimumSize);
    m_window->resize(size);
    if (options.center && area && area->isValid()) {
        QRect frame(QPoint(0, 0), size);
        frame.moveCenter(area->center());
        m_window->move(frame.topLeft());
    }
    // The window is ready once the event loop runs; the caller goes on meanwhile.
    QTimer::singleShot(0, this, [then = std::move(then)] { then(); });
}

void LinuxWindowManager::setContent(QWidget* root)
{
    if (m_window)
        m_window->setContent(root);
}

void LinuxWindowManager::show()
{
    if (m_window)
        m_window->show();
}

void LinuxWindowManager::hide()
{
    if (m_window)
        m_window->hide();
}

void LinuxWindowManager::focus()
{
    if (!m_window)
        return;
    m_window->raise();
    m_window->activateWindow();
}

void LinuxWindowManager::restore()
{
    if (m_window)
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
}

void LinuxWindowManager::minimize()
{
    if (m_window)
        m_window->showMinimized();
}

void LinuxWindowManager::maximize()
{
    if (m_window)
        m_window->showMaximized();
}

void LinuxWindowManager::unmaximize()
{
    if (m_window)
        m_window->showNormal();
}

void LinuxWindowManager::setAlwaysOnTop(bool onTop)
{
    if (!m_window)
        return;
    if (m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    const bool wasVisible = m_window->isVisible();
    m_window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing a flag hides a native window; put it back as it was.
    if (wasVisible)
        m_window->show();
}

std::optional<bool> LinuxWindowManager::isVisible() const
{
    if (!m_window)
        return std::nullopt;
    return m_window->isVisible();
}

std::optional<bool> LinuxWindowManager::isMinimized() const
{
    if (!m_window)
        return std::nullopt;
    return m_window->isMinimized();
}

std::optional<bool> LinuxWindowManager::isMaximized() const
{
    if (!m_window)
        return std::nullopt;
    return m_window->isMaximized();
}

std::optional<bool> LinuxWindowManager::isFocused() const
{
    if (!m_window)
        return std::nullopt;
    return m_window->isActiveWindow();
}

void LinuxWindowManager::setPreventClose(bool prevent)
{
    if (m_window)
        m_window->setPreventClose(prevent);
}

std::optional<bool> LinuxWindowManager::isPreventClose() const
{
    if (!m_window)
        return std::nullopt;
    return m_window->preventClose();
}

void LinuxWindowManager::close()
{
    if (m_window)
        m_window->close();
}

void LinuxWindowManager::destroy()
{
    if (!m_window)
        return;
    m_window->setPreventClose(false);
    m_window->close();
    // Qt ends the program only when a window that is on screen closes; a window closed to the
    // tray is hidden, and closing it again would leave the process running with nothing to show.
    QCoreApplication::quit();
}

void LinuxWindowManager::setDragArea(QWidget* area)
{
    if (m_window)
        m_window->addDragArea(area);
}

}  // namespace orvo::runner
