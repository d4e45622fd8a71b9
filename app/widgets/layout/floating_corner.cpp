#include "widgets/layout/floating_corner.h"

#include <QPoint>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace orvo::floating_corner {

namespace {

// How far the widget's bottom-right corner stands from its window's right and bottom edges;
// nothing for a widget that is itself the window.
std::optional<QPoint> distanceToCorner(const QWidget* widget)
{
    if (!widget)
        return std::nullopt;
    const QWidget* top = widget->window();
    if (!top || top == widget)
        return std::nullopt;
    const QPoint end = widget->mapTo(top, QPoint(widget->width(), widget->height()));
    return QPoint(top->width() - end.x(), top->height() - end.y());
}

}  // namespace

int rightClearance(const QWidget* widget)
{
    const std::optional<QPoint> distance = distanceToCorner(widget);
    if (!distance || distance->y() >= kReserved)
        return 0;
    return std::max(0, kReserved - distance->x());
}

int bottomClearance(const QWidget* widget)
{
    const std::optional<QPoint> distance = distanceToCorner(widget);
    if (!distance || distance->x() >= kReserved)
        return 0;
    return std::max(0, kReserved - distance->y());
}

}  // namespace orvo::floating_corner
