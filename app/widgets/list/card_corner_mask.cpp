/*
 * Keeps a transparent overlay matched to its card by watching the card's events, and paints the
 * corners and border on it. The corner shape is cached by size, while the colour behind it is
 * looked up on each paint by walking up the card's ancestors.
 */
#include "widgets/list/card_corner_mask.h"

#include "theme/theme.h"

#include <QDialog>
#include <QEvent>
#include <QPainter>

namespace orvo {

CardCornerMask::CardCornerMask(QWidget* card, int radius) : QWidget(card), m_card(card), m_radius(radius)
{
    setObjectName(QStringLiteral("cardCornerMask"));
    // The mask covers the whole card, so without this it would take the clicks meant for the
    // children below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(card->rect());
    card->installEventFilter(this);
    raise();
}

bool CardCornerMask::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_card) {
        // A child added later is stacked above its siblings, so the mask has to go back on top of
        // it.
        if (event->type() == QEvent::Resize)
            setGeometry(m_card->rect());
        else if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

QColor CardCornerMask::outsideColour() const
{
    // The first surface around the card decides what shows outside its corners.
    for (const QWidget* w = m_card->parentWidget(); w; w = w->parentWidget()) {
        const QString surface = w->property("surface").toString();
        if (surface == QLatin1String("card") || surface == QLatin1String("dialog") || surface == QLatin1String("sheet"))
            return T::card();
        if (surface == QLatin1String("sidebar"))
            return T::sidebar();
        if (surface == QLatin1String("page"))
            return T::bg();
        if (qobject_cast<const QDialog*>(w))
            return T::card();
    }
    return T::bg();
}

void CardCornerMask::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1-wide border inside the widget: at width 100 it runs from
    // 0.5 to 99.5 and covers 0 to 100.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_outsideFor != size()) {
        QPainterPath outside;
        outside.addRect(QRectF(rect()));
        QPainterPath inside;
        inside.addRoundedRect(box, m_radius, m_radius);
        m_outside = outside.subtracted(inside);
        m_outsideFor = size();
    }
    painter.fillPath(m_outside, outsideColour());
    painter.setPen(QPen(T::border(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, m_radius, m_radius);
}

}  // namespace orvo
