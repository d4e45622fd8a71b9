#pragma once

#include "widgets/views/painted_button.h"

namespace orvo {

// The assistant's round launcher at the bottom right: a headset while the window is closed, a
// cross while it is open. Its shadow lies in a margin around the circle; only the circle takes
// the press. A double click toggles the window once.
class AiLauncher : public PaintedButton {
    Q_OBJECT
public:
    static constexpr int kShadowMargin = 6;

    explicit AiLauncher(QWidget* parent = nullptr);

    void setOpen(bool open);
    bool showsOpen() const { return m_open; }
    // The circle, in the launcher's own coordinates.
    QRect circle() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void relabel();

    bool m_open = false;
};

}  // namespace orvo
