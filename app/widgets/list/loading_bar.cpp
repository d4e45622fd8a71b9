/*
 * Draws a looping sweep whose animation runs only while the bar is both active and visible.
 * setActive and the show and hide events all go through syncAnimation, which starts or stops it.
 * Each tick stores the phase and requests a repaint, and paintEvent computes the segment from that
 * phase.
 */
#include "widgets/list/loading_bar.h"

#include "theme/theme.h"
#include "widgets/ui_helpers.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace orvo {

LoadingBar::LoadingBar(QWidget* parent, int thickness) : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("loadingBar"));
    setFixedHeight(thickness);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(1500);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_phase = v.toReal();
        update();
    });
}

void LoadingBar::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    syncAnimation();
    // A stopped animation sends no more ticks, so this repaint is what clears the bar.
    update();
}

void LoadingBar::syncAnimation()
{
    if (m_active && isVisible())
        m_animation->start();
    else
        m_animation->stop();
}

void LoadingBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    syncAnimation();
}

void LoadingBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    syncAnimation();
}

void LoadingBar::paintEvent(QPaintEvent*)
{
    if (!m_active)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), ui::tinted(T::accent(), 0.18));
    // A segment a third of the width long sweeps across, easing in and out.
    const qreal w = width();
    const qreal eased = 0.5 - 0.5 * std::cos(m_phase * M_PI);
    const qreal segment = w / 3.0;
    // At width 300 the segment is 100 long: x runs from -100 at phase 0 through 100 at 0.5 to 300
    // at 1. Both ends lie outside the bar, so the restart is not seen.
    const qreal x = -segment + eased * (w + segment);
    painter.fillRect(QRectF(x, 0, segment, height()), T::accent());
}

}  // namespace orvo
