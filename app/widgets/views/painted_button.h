#pragma once

#include <QAbstractButton>

namespace orvo {

// The base of buttons that paint themselves (chips, round icon buttons): it takes the focus from
// the keyboard and the mouse, shows the pointing hand, repaints on hover, and Enter presses it
// as Space does. Subclasses paint the hovered, pressed and focused looks in paintEvent.
class PaintedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PaintedButton(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace orvo
