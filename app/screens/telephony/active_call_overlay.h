#pragma once

#include <QCoroTask>
#include <QWidget>

namespace orvo {

class ActiveCallCard;
class ActiveCallOverlayState;

namespace realtime {
class Clock;
}

// The live call panel. The shell keeps one, for as long as the user is signed in, as a child of
// its window area above the pages and pushed pages and below AiChatOverlay. The overlay covers
// that area and follows its size, but shows and takes the mouse only on its card, 24 from the
// right and bottom edges (or above what stands in that corner); while there is no call to show it
// is hidden.
class ActiveCallOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEdge = 24;

    // `clock` (the shell's: a fake one in tests) times what the panel shows; it must outlive
    // the overlay.
    explicit ActiveCallOverlay(realtime::Clock& clock, QWidget* parent = nullptr);
    ~ActiveCallOverlay() override;

    realtime::Clock& clock() const { return m_clock; }
    ActiveCallOverlayState& state() const { return *m_state; }
    ActiveCallCard* card() const { return m_card; }
    // Where the card stands (without its shadow), in the overlay's coordinates.
    QRect cardRect() const;

    // Something stands in the area's bottom-right corner up to `px` from the bottom (the
    // assistant's launcher): the card stands above it instead of under it.
    void setBottomClearance(int px);
    int bottomEdge() const { return m_bottom; }

    // The card's actions, entry by entry (the card's buttons run them).
    [[nodiscard]] QCoro::Task<> closeEntry(qint64 serial);
    [[nodiscard]] QCoro::Task<> openContact(qint64 serial);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void follow();
    void place();

    realtime::Clock& m_clock;
    ActiveCallOverlayState* m_state;
    ActiveCallCard* m_card;
    int m_bottom = kEdge;
};

}  // namespace orvo
