#pragma once

// The keyboard of lists of views (table panes, cards, plain rows, grid cards): the ring on the
// keyboard's entry, and the menu key's menu of an entry's buttons.

#include <QRect>
#include <QWidget>

class QPainter;

namespace orvo {

// Draws the keyboard's ring: a 2-pixel line in the accent colour inside `band`.
void paintKeyRing(QPainter& painter, const QRect& band);

// The menu key on a card or plain row: the view's enabled buttons with a text or a tool tip
// (check boxes aside), offered in a menu under the view (a child of `owner`); choosing one
// presses it. The keyboard cannot reach those buttons otherwise: they are no Tab stops, so Tab
// leaves the list in one step. False when the view has no such button.
bool offerViewButtons(QWidget* view, QWidget* owner);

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
