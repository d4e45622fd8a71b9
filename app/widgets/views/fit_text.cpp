/*
 * Draws one line of text in the largest font, from the given size down to about half, that fits
 * the widget's width. Painting and isCut both ask fittedFont at the current width, so they agree
 * on the size.
 */
#include "widgets/views/fit_text.h"

#include "theme/theme.h"
#include "widgets/ui_helpers.h"

#include <QPainter>

namespace orvo {

FitText::FitText(const QString& text, const QFont& font, QWidget* parent) : QWidget(parent), m_text(text), m_font(font)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setToolTip(text);
}

void FitText::setText(const QString& text)
{
    m_text = text;
    setToolTip(text);
    updateGeometry();
    update();
}

void FitText::setColour(const QColor& colour)
{
    m_colour = colour;
    update();
}

QFont FitText::fittedFont(int width) const
{
    QFont font(m_font);
    const int natural = QFontMetrics(font).horizontalAdvance(m_text);
    // An empty text has no width and returns here, before the division below.
    if (natural <= width || natural <= 0)
        return font;
    // At 12 points, a text 200 pixels wide in a room of 150 gets 0.75, so 9 points; in a room of
    // 50 the 0.25 is raised to 0.5, so 6 points.
    const qreal scale = std::max(0.5, qreal(width) / natural);
    font.setPointSizeF(std::max(1.0, m_font.pointSizeF() * scale));
    // Rounding of glyph widths may still leave it a little too wide.
    while (font.pointSizeF() > m_font.pointSizeF() * 0.5 && QFontMetrics(font).horizontalAdvance(m_text) > width)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    return font;
}

bool FitText::isCut() const
{
    return QFontMetrics(fittedFont(width())).horizontalAdvance(m_text) > width();
}

QSize FitText::sizeHint() const
{
    const QFontMetrics fm(m_font);
    return {fm.horizontalAdvance(m_text) + 1, fm.height()};
}

// Zero width lets a layout squeeze the text, which is what makes it shrink.
QSize FitText::minimumSizeHint() const { return {0, QFontMetrics(m_font).height()}; }

void FitText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = fittedFont(width());
    p.setFont(font);
    p.setPen(m_colour.value_or(T::text()));
    const QFontMetrics fm(font);
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, ui::elideRight(fm, m_text, width()));
}

}  // namespace orvo
