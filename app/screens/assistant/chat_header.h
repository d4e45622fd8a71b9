#pragma once

#include <QPointF>
#include <QWidget>

#include <optional>

class QLabel;
class QToolButton;

namespace orvo {

class ElidedLabel;

// The window's header: the assistant's avatar, title and online mark, and the buttons for the
// saved conversations, a new conversation, full screen and closing. Dragging the header moves
// the window.
class ChatHeader : public QWidget {
    Q_OBJECT
public:
    explicit ChatHeader(QWidget* parent = nullptr);

    QToolButton* historyButton() const { return m_history; }
    QToolButton* newChatButton() const { return m_newChat; }
    QToolButton* fullscreenButton() const { return m_fullscreen; }
    QToolButton* closeButton() const { return m_close; }
    void setFullscreen(bool fullscreen);

Q_SIGNALS:
    void historyRequested();
    void newChatRequested();
    void fullscreenToggled();
    void closeRequested();
    // The pointer moved by `delta` while the header was held.
    void dragged(QPointF delta);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void relabel();

    ElidedLabel* m_title;
    QLabel* m_online;
    QToolButton* m_history;
    QToolButton* m_newChat;
    QToolButton* m_fullscreen;
    QToolButton* m_close;
    bool m_isFullscreen = false;
    std::optional<QPointF> m_pressedAt;
};

}  // namespace orvo
