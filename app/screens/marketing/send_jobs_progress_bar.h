#pragma once

#include <QColor>
#include <QWidget>

class QPainter;
class QRectF;

namespace orvo {

// Draws a job's progress: a rounded track in the field colour and, from its left end, the done
// part (`value` 0 … 1) in `fill`.
void paintJobProgress(QPainter& painter, const QRectF& bar, double value, const QColor& fill, qreal radius);

// A job's progress bar in a detail view, as high as it is made.
class JobProgressBar : public QWidget {
    Q_OBJECT
public:
    JobProgressBar(int height, qreal radius, QWidget* parent = nullptr);

    void setProgress(double value, const QColor& fill);
    double value() const { return m_value; }
    QColor fill() const { return m_fill; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_value = 0.0;
    QColor m_fill;
    qreal m_radius;
};

}  // namespace orvo
