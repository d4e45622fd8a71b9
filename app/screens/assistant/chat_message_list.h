#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QWidget>

class QPropertyAnimation;
class QScrollArea;
class QVBoxLayout;

namespace orvo {

class AiChatOverlayState;
class ChatMessageView;
class TypingIndicator;

// The conversation: one row per message, and the typing indicator while an answer is awaited.
// A message added at the end adds one row; only a replaced conversation builds all rows again.
class ChatMessageList : public QWidget {
    Q_OBJECT
public:
    explicit ChatMessageList(AiChatOverlayState& state, QWidget* parent = nullptr);

    // The application window's width: a bubble takes at most 78 % of it.
    void setAreaWidth(int width);
    QList<ChatMessageView*> rows() const { return m_rows; }
    TypingIndicator* typingIndicator() const { return m_typing; }
    QScrollArea* scrollArea() const { return m_scroll; }

    // Scrolls to the end, once what was just added has been laid out.
    void scrollToBottom();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void appendLast();
    void replaceAt(int index);
    void showBusy();
    ChatMessageView* makeRow(int index);
    int bubbleLimit() const;
    void applyLimits();
    void followEnd(int minimum, int maximum);

    AiChatOverlayState& m_state;
    QScrollArea* m_scroll;
    QVBoxLayout* m_column;
    QList<ChatMessageView*> m_rows;
    TypingIndicator* m_typing;
    QPropertyAnimation* m_scrolling;
    int m_areaWidth = 0;
    QElapsedTimer m_followEndUntil;
};

}  // namespace orvo
