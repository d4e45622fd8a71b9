/*
 * Paints a rounded track with the done part laid over it from the left. The drawing is a free
 * function that takes all it needs as arguments; the widget only stores a value and a colour, asks
 * for a repaint when one of them changes, and passes them on when it is painted.
 */
#include "screens/marketing/send_jobs_progress_bar.h"

#include "theme/theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orvo {

void paintJobProgress(QPainter& painter, const QRectF& bar, double value, const QColor& fill, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(T::field());
    painter.drawRoundedRect(bar, radius, radius);
    // Values outside the range are held to it, so 1.2 fills the whole track and -0.5 leaves it
    // empty.
    const double done = std::clamp(value, 0.0, 1.0);
    if (done > 0.0) {
        // The done part is cut from the track's shape, so a short one keeps the rounded start.
        QPainterPath track;
        track.addRoundedRect(bar, radius, radius);
        painter.setClipPath(track);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(bar.left(), bar.top(), bar.width() * done, bar.height()), radius, radius);
    }
    // Also removes the clip set above, which would otherwise cut off whatever the caller draws
    // next.
    painter.restore();
}

JobProgressBar::JobProgressBar(int height, qreal radius, QWidget* parent) : QWidget(parent), m_radius(radius)
{
    setObjectName(QStringLiteral("jobProgress"));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void JobProgressBar::setProgress(double value, const QColor& fill)
{
    if (value == m_value && fill == m_fill)
        return;
    m_value = value;
    m_fill = fill;
    update();
}

QSize JobProgressBar::sizeHint() const
{
    return {120, height()};
}

void JobProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintJobProgress(painter, QRectF(rect()), m_value, m_fill, m_radius);
}

}  // namespace orvo
