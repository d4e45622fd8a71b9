#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

class QVariantAnimation;

namespace orvo {

class AiChatOverlayState;
class AiLauncher;
class ChatWindow;

// The floating AI assistant: its launcher and chat window. The shell keeps one, for as long as
// the user is signed in, as a child of its window area in the topmost layer, above
// ActiveCallOverlay and everything else. The overlay covers that area and follows its size, but
// takes the mouse only on the launcher and the window (everything else goes to the page below).
// A press anywhere else in the application window closes the open window and still reaches what
// it was meant for.
class AiChatOverlay : public QWidget {
    Q_OBJECT
public:
    explicit AiChatOverlay(QWidget* parent = nullptr);
    ~AiChatOverlay() override;

    AiChatOverlayState& state() const { return *m_state; }
    AiLauncher* launcher() const { return m_launcher; }
    ChatWindow* chatWindow() const { return m_window; }
    // Where the window's card stands (without its shadow margin), in the overlay's coordinates.
    QRect windowRect() const;
    // Puts the assistant's controls, in their reading order, after every other control of the
    // application window in the Tab order (the window's owner calls it after adding a page).
    void keepLastInTabOrder();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void place(bool animate);
    void setWindowFrame(const QRect& frame);
    void updateMask();
    // Whether `at` (overlay coordinates) is on the launcher or the window.
    bool isInside(QPoint at) const;

    AiChatOverlayState* m_state;
    ChatWindow* m_window;
    AiLauncher* m_launcher;
    QVariantAnimation* m_shape;
    bool m_wasFullScreen = false;
    bool m_dragging = false;
};

}  // namespace orvo
