/*
 * Wraps a network picture in a clickable square and draws the frame itself: setSelected() stores
 * the choice and asks for a repaint, and paintEvent() turns it into the frame's colour and width.
 */
#include "screens/catalogue/product_thumbnail.h"

#include "theme/theme.h"
#include "widgets/views/network_image.h"

#include <QPainter>

namespace orvo {

ProductThumbnail::ProductThumbnail(const QString& address, QWidget* parent)
    : ClickableRow(parent), m_image(new NetworkImage(this))
{
    setFixedSize(kSize, kSize);
    setTintShape(8, 0);
    // A child widget paints over its parent, so 2 pixels are left free on each side for the frame.
    m_image->setGeometry(2, 2, kSize - 4, kSize - 4);
    m_image->setRadius(6);
    m_image->setFit(NetworkImage::Fit::cover);
    m_image->setPlaceholderIcon(QStringLiteral("image"));
    m_image->setFallbackIcon(QStringLiteral("image"));
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_image->setSource(address);
}

void ProductThumbnail::setSelected(bool selected)
{
    m_selected = selected;
    setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
    update();
}

void ProductThumbnail::paintEvent(QPaintEvent* event)
{
    ClickableRow::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = m_selected ? 2.0 : 1.0;
    painter.setPen(QPen(m_selected ? T::accent() : T::border(), pen));
    painter.setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so the path moves in by half the pen: at 2.0 it runs from 1
    // to 63 and stays inside the 64 pixels.
    painter.drawRoundedRect(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), 8, 8);
}

}  // namespace orvo
