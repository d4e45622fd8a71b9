/*
 * Draws one flat window button from two inputs, whether it is lit (hovered or focused) and whether
 * it was given a hover colour; the enter and leave handlers only flip the flag and ask for a
 * repaint, and both colours are worked out again on each paint.
 */
#include "screens/shell/window_button.h"

#include "theme/theme.h"
#include "theme/icons.h"

#include <QPainter>

namespace orvo {

WinBtn::WinBtn(QString icon, std::optional<QColor> hoverColour, int iconSize, QWidget* parent)
    : QAbstractButton(parent), m_icon(std::move(icon)), m_hoverColour(std::move(hoverColour)), m_iconSize(iconSize)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, qOverload<>(&QWidget::update));
}

QColor WinBtn::backgroundColour() const
{
    if (!lit())
        return Qt::transparent;
    if (m_hoverColour)
        return *m_hoverColour;
    return T::isDark() ? QColor(255, 255, 255, 41) : QColor(0, 0, 0, 26);
}

QColor WinBtn::iconColour() const
{
    if (!lit())
        return T::muted();
    return m_hoverColour ? QColor(Qt::white) : T::text();
}

void WinBtn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), backgroundColour());
    const QPixmap glyph = icons::pixmap(m_icon, iconColour(), m_iconSize);
    // The pixmap may hold more pixels than it covers on a scaled screen, so centring uses its
    // logical size: a 15 wide glyph in 42 starts at 27 / 2 = 13.
    const QSize logical = glyph.deviceIndependentSize().toSize();
    p.drawPixmap((width() - logical.width()) / 2, (height() - logical.height()) / 2, glyph);
}

void WinBtn::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void WinBtn::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace orvo
