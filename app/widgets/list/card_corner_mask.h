#pragma once

#include <QPainterPath>
#include <QWidget>

namespace orvo {

// Rounds the corners of a card whose children fill it edge to edge: laid over the card, it
// paints the colour behind the card outside each rounded corner, and the card's border over
// the children.
class CardCornerMask : public QWidget {
    Q_OBJECT
public:
    explicit CardCornerMask(QWidget* card, int radius = 12);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor outsideColour() const;

    QWidget* m_card;
    int m_radius;
    QPainterPath m_outside;  // the parts outside the rounded corners, for m_outsideFor
    QSize m_outsideFor;
};

}  // namespace orvo
