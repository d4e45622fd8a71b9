#pragma once

#include <QWidget>

namespace orvo {

// The live call panel. The shell keeps one, for as long as the user is signed in, as a child of
// its window area above the pages and pushed pages and below AiChatOverlay. The overlay places
// and shows itself over that area, taking only the part it draws (the page below keeps the mouse
// everywhere else), and draws nothing while there is no call to show.
class ActiveCallOverlay : public QWidget {
    Q_OBJECT
public:
    explicit ActiveCallOverlay(QWidget* parent = nullptr);
};

}  // namespace orvo
