#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QStackedLayout;
class QToolButton;

namespace orvo {

class CardList;
class ElidedLabel;
class LoadStateView;
class Pill;
class SocialChatView;
class SocialMessagesState;
class StatCardsRow;

namespace realtime {
class Clock;
}

// The page "social-messages": the one inbox of the messages customers send to the company's
// social and messenger accounts. The title bar shows whether the live stream is up; four counters;
// the conversations with a search and account and platform filters; the open conversation as chat
// bubbles with a reply field and the contact it is linked to. At a page width of 900 or more the
// conversation shows beside the list; below that it takes the whole page, with a back arrow.
class SocialMessagesScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTwoPaneWidth = 900;
    static constexpr int kListPaneWidth = 360;

    // `clock` (tests) must outlive the page; the system clock by default.
    explicit SocialMessagesScreen(QWidget* parent = nullptr, realtime::Clock* clock = nullptr);

    SocialMessagesState* state() const { return m_state; }
    bool isWide() const { return m_wide; }
    CardList* conversationList() const { return m_rows; }
    // The open conversation's view, else nullptr.
    SocialChatView* chatView() const { return m_chat; }
    Pill* liveMark() const { return m_live; }

    [[nodiscard]] QCoro::Task<> linkContact();
    [[nodiscard]] QCoro::Task<> unlinkContact();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relabel();
    void renderLive();
    void renderStats();
    void renderAccounts();
    void renderList();
    void renderChat();
    void applyWidth();

    SocialMessagesState* m_state;
    realtime::Clock* m_clock;
    bool m_wide = false;
    QWidget* m_header;
    ElidedLabel* m_title;
    Pill* m_live = nullptr;
    QToolButton* m_refresh;
    StatCardsRow* m_stats;
    QWidget* m_listCard;
    QLineEdit* m_search;
    QComboBox* m_account;
    QComboBox* m_platform;
    QStackedLayout* m_listStack;
    LoadStateView* m_loadState;
    CardList* m_rows;
    QLabel* m_noConversations;
    QWidget* m_chatCard;
    QStackedLayout* m_chatStack;
    QLabel* m_noneOpen;
    SocialChatView* m_chat = nullptr;  // made and dropped only here
    std::optional<bool> m_chatNarrow;
};

}  // namespace orvo
