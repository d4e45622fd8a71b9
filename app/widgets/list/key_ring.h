#pragma once

#include <QWidget>

namespace orvo {

// The ring over the keyboard's entry of a list of views (cards, plain rows, grid cards): drawn
// above the entry, hidden until placed, transparent to the mouse so clicks reach the entry.
class KeyRing : public QWidget {
    Q_OBJECT
public:
    explicit KeyRing(QWidget* parent);

    // Shows the ring over `band` (the parent's coordinates), or hides it for an empty band.
    void place(const QRect& band);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace orvo
