#pragma once

#include <QWidget>

class QStackedWidget;

namespace orvo {

class AiChatOverlayState;
class AttachmentsBar;
class ChatFooter;
class ChatHeader;
class ChatMessageList;
class SessionsPanel;

// The assistant's window: the header over the body, which is either the conversation (messages,
// quick questions, attachments, the footer) or the saved-conversation panel. Floating, it is a
// card with round corners and a shadow in a margin of its own; full screen it is square and has
// no margin.
class ChatWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShadowMargin = 16;
    static constexpr int kRadius = 18;

    explicit ChatWindow(AiChatOverlayState& state, QWidget* parent = nullptr);

    void setFloating(bool floating);
    bool isFloating() const { return m_floating; }
    int shadowMargin() const { return m_floating ? kShadowMargin : 0; }
    // The application window's width (bubbles take at most 78 % of it).
    void setAreaWidth(int width);

    ChatHeader* header() const { return m_header; }
    ChatMessageList* messages() const { return m_messages; }
    QWidget* quickQuestions() const { return m_quick; }
    AttachmentsBar* attachments() const { return m_attachments; }
    ChatFooter* footer() const { return m_footer; }
    SessionsPanel* sessionsPanel() const { return m_sessions; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void follow();
    void buildQuickQuestions();

    AiChatOverlayState& m_state;
    bool m_floating = true;
    ChatHeader* m_header;
    QStackedWidget* m_body;
    QWidget* m_conversation;
    ChatMessageList* m_messages;
    QWidget* m_quick;
    AttachmentsBar* m_attachments;
    ChatFooter* m_footer;
    SessionsPanel* m_sessions;
};

}  // namespace orvo
