/*
 * Draws the rounded background of a message and sets the margins around its content. The kind
 * given to the constructor fixes the object name and margins once, and paintEvent reads it again
 * on each repaint to choose fill, border and corners. The layout belongs to the bubble as its
 * parent widget.
 */
#include "screens/assistant/chat_bubble.h"

#include "theme/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr qreal kRadius = 14;
constexpr qreal kSmallRadius = 4;

// A rectangle with its own radius at each corner.
QPainterPath roundedPath(const QRectF& r, qreal topLeft, qreal topRight, qreal bottomRight, qreal bottomLeft)
{
    QPainterPath path;
    // The outline runs clockwise from the end of the top-left corner. Each arcTo takes the box of
    // the whole circle, twice the radius wide, and sweeps -90 because Qt counts positive angles
    // anticlockwise; it starts at 90 for the top, 0 for the right, 270 for the bottom and 180 for
    // the left.
    path.moveTo(r.left() + topLeft, r.top());
    path.lineTo(r.right() - topRight, r.top());
    path.arcTo(QRectF(r.right() - 2 * topRight, r.top(), 2 * topRight, 2 * topRight), 90, -90);
    path.lineTo(r.right(), r.bottom() - bottomRight);
    path.arcTo(QRectF(r.right() - 2 * bottomRight, r.bottom() - 2 * bottomRight, 2 * bottomRight, 2 * bottomRight), 0, -90);
    path.lineTo(r.left() + bottomLeft, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bottomLeft, 2 * bottomLeft, 2 * bottomLeft), 270, -90);
    path.lineTo(r.left(), r.top() + topLeft);
    path.arcTo(QRectF(r.left(), r.top(), 2 * topLeft, 2 * topLeft), 180, -90);
    path.closeSubpath();
    return path;
}

}  // namespace

ChatBubble::ChatBubble(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    setObjectName(kind == Kind::user ? QStringLiteral("userBubble")
                  : kind == Kind::assistant ? QStringLiteral("assistantBubble") : QStringLiteral("typingBubble"));
    m_column = new QVBoxLayout(this);
    if (kind == Kind::typing)
        m_column->setContentsMargins(13, 12, 13, 12);
    else
        m_column->setContentsMargins(12, 9, 12, 9);
    m_column->setSpacing(0);
}

void ChatBubble::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 1-pixel pen is centred on its path, so without this half-pixel inset the outer half of the
    // border would be cut off; 100 pixels wide, the path runs from 0.5 to 99.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    switch (m_kind) {
    case Kind::user:
        p.setPen(Qt::NoPen);
        p.setBrush(T::accent());
        p.drawPath(roundedPath(r, kRadius, kRadius, kSmallRadius, kRadius));
        break;
    case Kind::assistant:
        p.setPen(QPen(T::border(), 1));
        p.setBrush(T::field());
        p.drawPath(roundedPath(r, kRadius, kRadius, kRadius, kSmallRadius));
        break;
    case Kind::typing:
        p.setPen(QPen(T::border(), 1));
        p.setBrush(T::field());
        p.drawRoundedRect(r, kRadius, kRadius);
        break;
    }
}

}  // namespace orvo
