#pragma once

#include <QWidget>

class QPropertyAnimation;
class QScrollArea;

namespace orvo {

class AppShellState;
class AppState;
class NavList;
class NetworkImage;
class SidebarFooter;

// The sidebar: the company's logo, the permission-filtered navigation and the user's row.
// Inline it is 232 wide, or 62 when collapsed (changing over 150 ms); in the drawer it is never
// collapsed and fills the drawer.
class Sidebar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int animatedWidth READ width WRITE setAnimatedWidth)
public:
    Sidebar(AppState& app, AppShellState& state, bool inDrawer, QWidget* parent = nullptr);

    static constexpr int kWidth = 232;
    static constexpr int kCollapsedWidth = 62;

    NavList* navList() const { return m_nav; }
    SidebarFooter* footer() const { return m_footer; }
    NetworkImage* logo() const { return m_logo; }
    // The width the sidebar is heading for.
    int targetWidth() const;

Q_SIGNALS:
    void openPage(const QString& routeKey);
    void settingsRequested();
    void signOutRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void refreshLogo();
    void revealSelected();
    void setAnimatedWidth(int width);

    AppState& m_app;
    AppShellState& m_state;
    bool m_inDrawer;
    bool m_collapsedShown = false;
    QString m_pageShown;
    bool m_revealPending = false;
    QWidget* m_logoHolder = nullptr;
    NetworkImage* m_logo;
    QScrollArea* m_scroll;
    NavList* m_nav;
    SidebarFooter* m_footer;
    QPropertyAnimation* m_animation;
};

}  // namespace orvo
