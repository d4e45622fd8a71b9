/*
 * Moves a single overlay widget to the band it is given and leaves the drawing to paintKeyRing.
 */
#include "widgets/list/key_ring.h"

#include "widgets/list/row_keys.h"

#include <QPainter>

namespace orvo {

KeyRing::KeyRing(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("keyRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void KeyRing::place(const QRect& band)
{
    setVisible(!band.isEmpty());
    if (band.isEmpty())
        return;
    setGeometry(band);
    // Siblings created or raised since the last placement would otherwise cover the ring.
    raise();
}

void KeyRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintKeyRing(painter, rect());
}

}  // namespace orvo
