#pragma once

#include <QWidget>

namespace orvo {

namespace realtime {
class Clock;
}

// The live call panel. The shell keeps one, for as long as the user is signed in, as a child of
// its window area above the pages and pushed pages and below AiChatOverlay. The overlay places
// and shows itself over that area, taking only the part it draws (the page below keeps the mouse
// everywhere else), and draws nothing while there is no call to show.
class ActiveCallOverlay : public QWidget {
    Q_OBJECT
public:
    // `clock` (the shell's: a fake one in tests) times what the panel shows; it must outlive
    // the overlay.
    explicit ActiveCallOverlay(realtime::Clock& clock, QWidget* parent = nullptr);

    realtime::Clock& clock() const { return m_clock; }

private:
    realtime::Clock& m_clock;
};

}  // namespace orvo
