#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace orvo {

class AppState;
class Badge;
class ClickableRow;
class LanguageSwitcher;
class ThemePicker;
class UserAvatar;
class WindowButtons;

// The strip the shell draws in place of the hidden native title bar, 44 high, also the area by
// which the window is dragged. It decides nothing about navigation: each control emits a signal
// the shell acts on. At 700 or more wide it shows the search box and the word "Desktop"; below,
// a search button stands in their place.
class TitleBar : public QWidget {
    Q_OBJECT
public:
    explicit TitleBar(AppState& app, QWidget* parent = nullptr);

    static constexpr int kHeight = 44;
    static constexpr int kWideFrom = 700;

    bool isWide() const { return m_wide; }
    // The button of the "more" menu (shown only when a control has stepped aside into it).
    QToolButton* moreButton() const { return m_more; }
    QLineEdit* searchBox() const { return m_search; }
    // The first and last controls in the keyboard order.
    QWidget* firstControl() const;
    QWidget* lastControl() const;

    void setTeamChatUnread(int count);
    // The notification count shown: the desktop integration's, else the bootstrap counter.
    int notificationCount() const;

Q_SIGNALS:
    void searchRequested(const QString& text);
    void contactsRequested();
    void menuRequested();
    void homeRequested();
    void guideRequested();
    void teamChatRequested();
    void notificationsRequested();
    void settingsRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void retranslate();
    void setWide(bool wide);
    // Shows what fits the strip's width and puts the rest in the "more" menu.
    void fitControls();
    void openMoreMenu();
    QToolButton* iconButton(const QString& icon, int size, const QString& objectName);

    AppState& m_app;
    bool m_wide = true;
    QToolButton* m_menu;
    ClickableRow* m_brand;
    QLabel* m_brandEnding;
    QLabel* m_desktopWord;
    QLineEdit* m_search;
    QToolButton* m_searchButton;
    ThemePicker* m_theme;
    QToolButton* m_guide;
    QToolButton* m_teamChat;
    Badge* m_teamChatBadge;
    LanguageSwitcher* m_language;
    QToolButton* m_more;
    Badge* m_moreBadge;
    QList<QWidget*> m_stepped;  // the controls in the "more" menu now
    bool m_fitting = false;
    QToolButton* m_notifications;
    Badge* m_notificationBadge;
    UserAvatar* m_avatar;
    WindowButtons* m_windowButtons;
};

}  // namespace orvo
