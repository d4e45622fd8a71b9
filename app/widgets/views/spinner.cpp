/*
 * Draws a turning arc over a faint ring. An endless animation runs the phase from 0 to 1 every
 * 1400 ms; each step stores it and asks for a repaint, and paintEvent derives the arc from the
 * phase alone. Showing and hiding the widget start and stop the animation.
 */
#include "widgets/views/spinner.h"

#include "theme/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace orvo {

Spinner::Spinner(QWidget* parent, int diameter)
    : QWidget(parent), m_diameter(diameter), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("spinner"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(1400);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_phase = v.toReal();
        update();
    });
}

QSize Spinner::sizeHint() const { return {m_diameter, m_diameter}; }

void Spinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_animation->start();
}

void Spinner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_animation->stop();
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = std::max(3.0, m_diameter / 10.0);
    // The pen straddles the outline, so half a stroke plus one pixel stays free on each side: at
    // 36 the stroke is 3.6 and the side 30.4.
    const qreal side = std::min(width(), height()) - stroke - 2;
    const QRectF box((width() - side) / 2.0, (height() - side) / 2.0, side, side);

    QColor trackColor = T::accent();
    trackColor.setAlphaF(0.15);
    QPen track(trackColor, stroke);
    p.setPen(track);
    p.drawEllipse(box);

    // The arc grows and shrinks while the whole turns, as material spinners do.
    const qreal sweep = 30 + 240 * (0.5 - 0.5 * std::cos(m_phase * 2 * M_PI));
    // Two whole turns per cycle, and a sweep of 30 degrees at both ends (270 at phase 0.5), so the
    // wrap from 1 to 0 does not jump.
    const qreal start = -m_phase * 720.0;
    QPen arc(T::accent(), stroke);
    arc.setCapStyle(Qt::RoundCap);
    p.setPen(arc);
    // drawArc counts in sixteenths of a degree; negative values run clockwise.
    p.drawArc(box, int(start * 16), int(-sweep * 16));
}

}  // namespace orvo
