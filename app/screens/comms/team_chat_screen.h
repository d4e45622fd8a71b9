#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QToolButton;

namespace orvo {

namespace realtime {
class Clock;
}  // namespace realtime

class BackButton;
class ChatPane;
class ConversationList;
class ElidedLabel;
class LoadStateView;
class PeopleList;
class SegmentedSwitch;
class TeamChatState;

// The page "team-chat": the conversations and the people of the team in a column, the open
// conversation beside it. In a window at least 920 wide both show, each on its card; in a narrower
// window one card shows the column, or the open conversation under a bar with a back arrow and
// its title.
class TeamChatScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTwoPaneWidth = 920;
    static constexpr int kColumnWidth = 300;
    static constexpr int kGap = 14;

    // `clock` (tests) must outlive the page; the system clock by default.
    explicit TeamChatScreen(QWidget* parent = nullptr, realtime::Clock* clock = nullptr);
    ~TeamChatScreen() override;

    TeamChatState& state() const { return *m_state; }
    // Both panes show (the window is wide enough).
    bool isTwoPane() const { return m_twoPane; }

    // The header's buttons ("chat.info", "chat.newGroup", "act.newDm") show once they have an
    // action; none hides a button again.
    void setHeaderActions(std::function<void()> info, std::function<void()> newGroup, std::function<void()> newDm);

    LoadStateView* loadState() const { return m_loadState; }
    QLineEdit* searchField() const { return m_search; }
    SegmentedSwitch* tabs() const { return m_tabs; }
    ConversationList* conversationList() const { return m_conversations; }
    PeopleList* peopleList() const { return m_people; }
    ChatPane* pane() const { return m_pane; }
    QWidget* listCard() const { return m_listCard; }
    QWidget* paneCard() const { return m_paneCard; }
    QWidget* narrowBar() const { return m_narrowBar; }
    QLabel* placeholder() const { return m_placeholder; }

    // The info sheet of the open conversation; the list reloads when it closes.
    [[nodiscard]] QCoro::Task<> showInfo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void relabel();
    void followWindow();
    void arrange();
    void showBody();
    void showConversations();
    void showPeople();
    void showTab();
    void showActive();
    void showCompose();
    void fitHeader();

    TeamChatState* m_state;
    bool m_twoPane = true;
    QPointer<QWidget> m_window;
    std::function<void()> m_info;
    std::function<void()> m_newGroupAction;
    std::function<void()> m_newDmAction;

    QLabel* m_title;
    QToolButton* m_infoButton;
    QPushButton* m_newGroup;
    QPushButton* m_newDm;
    QStackedLayout* m_body;
    LoadStateView* m_loadState;
    QWidget* m_panes;
    QWidget* m_listCard;
    QLineEdit* m_search;
    SegmentedSwitch* m_tabs;
    QStackedLayout* m_tabStack;
    ConversationList* m_conversations;
    PeopleList* m_people;
    QWidget* m_paneCard;
    QWidget* m_narrowBar;
    QWidget* m_narrowDivider;
    BackButton* m_back;
    ElidedLabel* m_narrowTitle;
    QToolButton* m_narrowInfo;
    QStackedLayout* m_paneStack;
    QLabel* m_placeholder;
    ChatPane* m_pane;
};

}  // namespace orvo
