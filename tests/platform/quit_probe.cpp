// The whole program with its real platform services, driven like a user: once the window is up
// and the tray menu exists, the window is put in the state named by the first argument ("shown",
// "hidden" or "minimized"), then the tray menu is opened and its quit item clicked. The program
// must end by itself, cleanly; test_runner_quit waits for that, and a process still running (or
// one that crashed on the way out) is the failure.
//
// "hidden" closes the window as the user does. Where a tray exists the program hides it (closed
// to the tray); without one (offscreen) it only minimises, so the probe then hides it itself, as
// the tray case would have.

#include "main_window.h"
#include "run_app.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

QAction* trayAction(const QString& key)
{
    const QString name = QStringLiteral("tray-") + key;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            if (auto* action = menu->findChild<QAction*>(name))
                return action;
        }
    }
    return nullptr;
}

void say(const char* what)
{
    std::fprintf(stderr, "quit_probe: %s\n", what);
    std::fflush(stderr);
}

// Looks at the program at every turn of a short repeating timer until the step it waits for can
// be taken; the steps themselves follow the program's events, never a fixed wait.
class Driver : public QObject {
public:
    Driver(orvo::runner::MainWindow* window, QString mode) : QObject(window), m_window(window), m_mode(std::move(mode))
    {
        m_tick.setInterval(20);
        connect(&m_tick, &QTimer::timeout, this, &Driver::step);
        m_tick.start();
    }

private:
    void step()
    {
        if (!m_window)
            return;
        switch (m_phase) {
        case 0:
            if (!m_window->isVisible() || !m_window->content() || !trayAction(QStringLiteral("quit")))
                return;
            say("window shown, tray menu ready");
            if (m_mode == QLatin1String("hidden")) {
                m_window->close();
                if (m_window->isVisible() && !m_window->isMinimized())
                    say("close was not intercepted");
                if (m_window->isVisible()) {
                    say("no tray: hiding the window as closing to the tray does");
                    m_window->hide();
                } else {
                    say("closed to the tray");
                }
            } else if (m_mode == QLatin1String("minimized")) {
                m_window->showMinimized();
            }
            m_phase = 1;
            return;
        case 1: {
            if (m_mode == QLatin1String("hidden") && m_window->isVisible())
                return;
            say("open the tray menu");
            auto* menu = qobject_cast<QMenu*>(trayAction(QStringLiteral("quit"))->parent());
            menu->popup(QPoint(200, 200));
            m_phase = 2;
            return;
        }
        case 2: {
            QAction* quit = trayAction(QStringLiteral("quit"));
            auto* menu = qobject_cast<QMenu*>(quit->parent());
            if (!menu->isVisible())
                return;
            say("click Quit");
            m_phase = 3;
            m_tick.stop();
            // A real click: the menu is still handling it when the program starts to quit.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(quit).center());
            return;
        }
        default:
            return;
        }
    }

    QPointer<orvo::runner::MainWindow> m_window;
    QString m_mode;
    QTimer m_tick;
    int m_phase = 0;
};

}  // namespace

int main(int argc, char* argv[])
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("hidden");
    const int result = orvo::runner::runApp(argc, argv, [mode](orvo::runner::MainWindow* window) {
        new Driver(window, mode);
    });
    say("event loop ended");
    return result;
}
