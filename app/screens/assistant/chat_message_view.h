#pragma once

#include "screens/assistant/ai_chat_overlay_state.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;

namespace orvo {

class ChatBubble;

// The views of one assistant reply, text blocks and tables in their order; none for a blank
// reply, and none for a table without rows.
QList<QWidget*> renderChatHtml(const QString& html, QWidget* parent);

// One row of the conversation: the user's bubble at the right beside their avatar, or the
// assistant's avatar and bubble at the left. The assistant's bubble holds the reply and, when
// the message carries a batch, its change table, or only the results of executed actions.
class ChatMessageView : public QWidget {
    Q_OBJECT
public:
    ChatMessageView(const AiChatMessage& message, AiChatOverlayState& state, QWidget* parent = nullptr);

    bool isUser() const { return m_user; }
    ChatBubble* bubble() const { return m_bubble; }
    // The widest the bubble may be.
    void setBubbleLimit(int width);

private:
    void fillUser(const AiChatMessage& message);
    void fillAssistant(const AiChatMessage& message, AiChatOverlayState& state);

    bool m_user;
    ChatBubble* m_bubble;
};

}  // namespace orvo
