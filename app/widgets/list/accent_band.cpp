/*
 * Fills the widget's whole area with one borderless rounded rectangle in the accent colour, tinted
 * at 0.18 in the dark theme and 0.10 otherwise.
 */
#include "widgets/list/accent_band.h"

#include "theme/theme.h"
#include "widgets/ui_helpers.h"

#include <QPainter>

namespace orvo {

AccentBand::AccentBand(QWidget* parent) : QWidget(parent) {}

void AccentBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::tinted(T::accent(), T::isDark() ? 0.18 : 0.10));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}

}  // namespace orvo
