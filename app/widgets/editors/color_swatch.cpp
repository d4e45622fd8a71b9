/*
 * Paints a round colour button as layered ellipses inside one fixed square, and draws a separate
 * bordered colour patch into a pixmap for use without a widget.
 */
#include "widgets/editors/color_swatch.h"

#include "theme/theme.h"
#include "utils/record_format.h"

#include <QPainter>

namespace orvo {

ColorSwatch::ColorSwatch(QString entry, QWidget* parent) : PaintedButton(parent), m_entry(std::move(entry))
{
    setObjectName(QStringLiteral("colorSwatch"));
    // 34 by 34: paintEvent insets the disc by 3 on each side, which leaves the 28 of kDiameter.
    setFixedSize(sizeHint());
    setToolTip(m_entry);
    setAccessibleName(m_entry);
}

void ColorSwatch::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (hasFocus()) {
        p.setPen(QPen(T::accent(), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(outer.adjusted(0.75, 0.75, -0.75, -0.75));
    }
    const QRectF disc = QRectF(rect()).adjusted(3, 3, -3, -3);
    p.setPen(Qt::NoPen);
    p.setBrush(hexColor(QJsonValue(m_entry)));
    p.drawEllipse(disc);
    if (m_selected) {
        p.setPen(QPen(T::text(), 2));
        p.setBrush(Qt::NoBrush);
        // A pen 2 wide is centred on its path, so the inset of 1 puts the ring's outer edge on the
        // disc's edge.
        p.drawEllipse(disc.adjusted(1, 1, -1, -1));
    }
    if (underMouse() && !m_selected) {
        p.setPen(QPen(T::border(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(disc);
    }
}

QPixmap colourPatch(const QColor& fill, int side, qreal radius, qreal dpr)
{
    QPixmap patch(QSize(side, side) * dpr);
    patch.setDevicePixelRatio(dpr);
    patch.fill(Qt::transparent);
    QPainter p(&patch);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(T::border(), 1));
    p.setBrush(fill);
    // The half-pixel inset keeps the border inside the patch: for side 16 the path runs from 0.5
    // to 15.5 and the stroke from 0 to 16.
    p.drawRoundedRect(QRectF(0.5, 0.5, side - 1, side - 1), radius, radius);
    return patch;
}

}  // namespace orvo
