#pragma once

#include <QWidget>

class QHBoxLayout;
class QToolButton;

namespace orvo {

class AiChatOverlayState;
class ChatInput;
class SendButton;

// The foot of the conversation: the attach button, the message input and the send button. While
// a request runs, all three are disabled.
class ChatFooter : public QWidget {
    Q_OBJECT
public:
    explicit ChatFooter(AiChatOverlayState& state, QWidget* parent = nullptr);

    ChatInput* input() const { return m_input; }
    QToolButton* attachButton() const { return m_attach; }
    SendButton* sendButton() const { return m_send; }

    // The input takes the keyboard, when it can.
    void focusInput();
    // Room kept free at the right end: full screen, the launcher stands over the footer's corner.
    void setRightClearance(int width);

private:
    void relabel();
    void followBusy();
    void followInput();
    void send();

    AiChatOverlayState& m_state;
    QHBoxLayout* m_row;
    QToolButton* m_attach;
    ChatInput* m_input;
    SendButton* m_send;
};

}  // namespace orvo
