/*
 * Paints one label line over a filled band, with a height fixed by the size hint and a width left
 * to the layout.
 */
#include "widgets/list/group_header_band.h"

#include "theme/theme.h"
#include "widgets/ui_helpers.h"

#include <QPainter>

namespace orvo {

GroupHeaderBand::GroupHeaderBand(QString label, QWidget* parent) : QWidget(parent), m_label(std::move(label))
{
    setObjectName(QStringLiteral("groupHeader"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize GroupHeaderBand::sizeHint() const
{
    // The 32 covers the 16 pixel margins paintEvent leaves on both sides; a font 16 pixels high
    // gives a band of 30.
    return {fontMetrics().horizontalAdvance(m_label) + 32, fontMetrics().height() + 14};
}

void GroupHeaderBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), T::field());
    QFont font = painter.font();
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    // The property is read at each paint, so a changed tone shows with the next repaint.
    painter.setPen(property("tone").toString() == u"accent" ? T::accent() : T::muted());
    painter.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     ui::elideRight(QFontMetrics(font), m_label, width() - 32));
}

}  // namespace orvo
