#pragma once

#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

namespace orvo {

// The flag of an interface language in `box` (22 × 15 on the title bar): a rounded box edged by a
// thin dark line, its content clipped. "hy" and "ru" are three bands; "en" the union flag;
// any other code only the edge.
void paintFlag(QPainter& painter, const QRectF& box, const QString& code);

// The flag of `code` drawn 22 × 15, for the application's pixel ratio.
QPixmap flagPixmap(const QString& code);

}  // namespace orvo
