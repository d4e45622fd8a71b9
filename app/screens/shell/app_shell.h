#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace orvo {

class ActiveCallOverlay;
class AiChatOverlay;
class AppShellState;
class AppState;
class BootstrapNotice;
class Drawer;
class PageStack;
class Sidebar;
class TitleBar;
namespace realtime {
class Clock;
}

// The main window while the user is signed in: the title bar over the sidebar and the page of
// the current route key, pushed pages over those, and above everything the active-call and
// assistant overlays. At 840 or more wide the sidebar stands inline (collapsible to icons);
// below, it opens as a drawer from the menu button. The state (AppShellState) holds what is
// shown; this view follows it and the window's size.
class AppShell : public QWidget {
    Q_OBJECT
public:
    // `clock` (tests) times the team-chat recount and the active call; the system clock by
    // default. It must outlive the shell.
    explicit AppShell(AppState& app, QWidget* parent = nullptr, realtime::Clock* clock = nullptr);
    ~AppShell() override;

    static constexpr int kWideFrom = 840;

    AppShellState& state() const { return *m_state; }
    bool isWide() const { return m_wide; }
    TitleBar* titleBar() const { return m_titleBar; }
    Sidebar* sidebar() const { return m_sidebar; }
    // The narrow window's drawer, built when first asked for: a wide window never needs it.
    Drawer* drawer();
    PageStack* pageStack() const { return m_pages; }
    BootstrapNotice* notice() const { return m_notice; }
    ActiveCallOverlay* activeCallOverlay() const { return m_callOverlay; }
    AiChatOverlay* aiChatOverlay() const { return m_aiOverlay; }
    // The screen in the page area and the identity it was built for.
    QWidget* currentScreen() const { return m_screen; }
    const QString& currentIdentity() const { return m_identity; }

    // The menu button: collapses the inline sidebar, or opens the drawer when narrow.
    void menu();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showPage();
    void setWide(bool wide);
    void showNewMessage(const QString& text);
    // The sign-in again dialog over whatever is open.
    [[nodiscard]] QCoro::Task<> signInAgain();
    void connectSidebar(Sidebar* bar);

    AppState& m_app;
    realtime::Clock& m_clock;
    AppShellState* m_state;
    bool m_wide = true;
    bool m_shownOnce = false;
    bool m_signingIn = false;
    TitleBar* m_titleBar;
    BootstrapNotice* m_notice;
    QWidget* m_workspace;
    Sidebar* m_sidebar;
    QWidget* m_pageArea;
    PageStack* m_pages;
    Drawer* m_drawer = nullptr;
    ActiveCallOverlay* m_callOverlay;
    AiChatOverlay* m_aiOverlay;
    QPointer<QWidget> m_screen;
    QString m_identity;
};

}  // namespace orvo
