#pragma once

#include <QWidget>

namespace orvo {

// The floating AI assistant: its launcher and chat window. The shell keeps one, for as long as
// the user is signed in, as a child of its window area in the topmost layer, above
// ActiveCallOverlay and everything else. The overlay places and shows itself, taking only the
// part it draws, so the page below keeps the mouse everywhere else.
class AiChatOverlay : public QWidget {
    Q_OBJECT
public:
    explicit AiChatOverlay(QWidget* parent = nullptr);
};

}  // namespace orvo
