/*
 * Draws small language flags with plain painter calls and no image files. paintFlag() clips to a
 * rounded box, picks the drawing by language code and then strokes the edge; flagPixmap() runs it
 * on a transparent, pixel-ratio-aware pixmap.
 */
#include "screens/shell/flag.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace orvo {

namespace {

// Splits the height evenly, top to bottom: three colours in a box 14.5 high give bands of about
// 4.83.
void bands(QPainter& p, const QRectF& box, std::initializer_list<QColor> colours)
{
    const qreal h = box.height() / qreal(colours.size());
    qreal y = box.top();
    for (const QColor& c : colours) {
        p.fillRect(QRectF(box.left(), y, box.width(), h), c);
        y += h;
    }
}

void unionFlag(QPainter& p, const QRectF& box)
{
    const QColor blue(0x01, 0x21, 0x69);
    const QColor red(0xC8, 0x10, 0x2E);
    const qreal h = box.height();
    p.fillRect(box, blue);
    auto diagonals = [&p, &box](const QColor& c, qreal stroke) {
        p.setPen(QPen(c, stroke, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(box.topLeft(), box.bottomRight());
        p.drawLine(box.bottomLeft(), box.topRight());
    };
    auto cross = [&p, &box](const QColor& c, qreal stroke) {
        p.setPen(QPen(c, stroke, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
        p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
    };
    // Each red stroke goes over a wider white one, so the order matters. At a height of 14.5 the
    // white cross is 5.22 wide and the red 3.19, leaving about 1 of white on either side.
    diagonals(Qt::white, 0.22 * h);
    diagonals(red, 0.1 * h);
    cross(Qt::white, 0.36 * h);
    cross(red, 0.22 * h);
}

}  // namespace

void paintFlag(QPainter& painter, const QRectF& box, const QString& code)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(box, 3, 3);
    painter.setClipPath(shape);
    if (code == QLatin1String("hy"))
        bands(painter, box, {QColor(0xD9, 0x00, 0x12), QColor(0x00, 0x33, 0xA0), QColor(0xF2, 0xA8, 0x00)});
    else if (code == QLatin1String("ru"))
        bands(painter, box, {Qt::white, QColor(0x00, 0x39, 0xA6), QColor(0xD5, 0x2B, 0x1E)});
    else if (code == QLatin1String("en"))
        unionFlag(painter, box);
    // The clip goes first: the edge is stroked along the clip's own outline, so its outer half
    // would be cut off.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(0, 0, 0, 46), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.restore();
}

QPixmap flagPixmap(const QString& code)
{
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(22, 15) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // The inset is half the 0.5 pen, which keeps the whole edge inside the 22 × 15 picture.
    paintFlag(p, QRectF(0.25, 0.25, 21.5, 14.5), code);
    return pixmap;
}

}  // namespace orvo
