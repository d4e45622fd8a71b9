/*
 * Builds a soft shadow from overlapping translucent black rounded rectangles, widest first.
 */
#include "widgets/views/card_shadow.h"

#include <QColor>
#include <QPainter>

namespace orvo {

void paintCardShadow(QPainter& p, const QRectF& card, qreal radius, int spread)
{
    constexpr qreal kOpacity = 0.35;
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = spread; i >= 1; --i) {
        QColor shade(0, 0, 0);
        // With spread 12, alpha rises from about 0.004 outermost to 0.052 innermost.
        shade.setAlphaF(kOpacity * 0.16 * (1.0 - qreal(i) / (spread + 1)));
        p.setBrush(shade);
        p.drawRoundedRect(card.adjusted(-i, -i + 3, i, i + 3), radius + i, radius + i);
    }
    p.restore();
}

}  // namespace orvo
