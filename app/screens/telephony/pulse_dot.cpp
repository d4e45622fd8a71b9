/*
 * Paints a white dot whose opacity follows an animation. Each animation value is stored in
 * m_opacity and triggers a repaint, which only reads it. Showing the widget starts the animation
 * and hiding it stops it.
 */
#include "screens/telephony/pulse_dot.h"

#include <QPainter>
#include <QVariantAnimation>

namespace orvo {

PulseDot::PulseDot(QWidget* parent) : QWidget(parent), m_pulse(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("pulseDot"));
    setFixedSize(kDiameter, kDiameter);
    // Out and back in one period: 1.0 → 0.35 → 1.0.
    m_pulse->setDuration(kPeriodMs);
    m_pulse->setStartValue(1.0);
    // The easing curve maps half time to half way, so the dot is faintest at 700 of the 1400 ms.
    m_pulse->setKeyValueAt(0.5, 0.35);
    m_pulse->setEndValue(1.0);
    m_pulse->setEasingCurve(QEasingCurve::InOutSine);
    m_pulse->setLoopCount(-1);
    connect(m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toReal();
        update();
    });
}

bool PulseDot::isPulsing() const
{
    return m_pulse->state() == QAbstractAnimation::Running;
}

void PulseDot::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only while it can be seen: a hidden dot costs no redraws.
    m_pulse->start();
}

void PulseDot::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_pulse->stop();
    // Stopping leaves the last value in m_opacity, so it is set back to fully opaque here.
    m_opacity = 1.0;
}

void PulseDot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setOpacity(m_opacity);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(rect()));
}

}  // namespace orvo
