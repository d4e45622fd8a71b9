#pragma once

#include <QRectF>

class QPainter;

namespace orvo {

// The soft shadow under a floating card (the assistant's window, the live-call card): layers that
// widen and fade, a little lower than the card, drawn in the `spread` pixels around it.
void paintCardShadow(QPainter& painter, const QRectF& card, qreal radius, int spread = 12);

}  // namespace orvo
