/*
 * Draws the round initials button. The initials live in the button's own text, so setInitials()
 * and the painting share no extra field, and the colours are read while painting, so a theme
 * change needs only a repaint.
 */
#include "screens/shell/user_avatar.h"

#include "theme/theme.h"
#include "widgets/ui_helpers.h"

#include <QPainter>

namespace orvo {

UserAvatar::UserAvatar(int radius, qreal textPx, QWidget* parent) : QAbstractButton(parent), m_radius(radius), m_textPx(textPx)
{
    setText(QStringLiteral("?"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, qOverload<>(&QWidget::update));
}

QSize UserAvatar::sizeHint() const
{
    // One pixel around the circle for the focus ring.
    return {2 * m_radius + 2, 2 * m_radius + 2};
}

void UserAvatar::setInitials(const QString& initials)
{
    setText(initials.isEmpty() ? QStringLiteral("?") : initials);
    update();
}

void UserAvatar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(1, 1, 2 * m_radius, 2 * m_radius);
    p.setPen(Qt::NoPen);
    p.setBrush(T::accentDark());
    p.drawEllipse(circle);
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(T::accent(), 1.5));
        // With radius 16 the widget is 34 wide and the ring's line runs from 0.75 to 33.25; half
        // its 1.5 width reaches exactly 0 and 34, so the edge is not cut off.
        p.drawEllipse(circle.adjusted(-0.25, -0.25, 0.25, 0.25));
    }
    p.setPen(Qt::white);
    p.setFont(ui::sizedFont(font(), m_textPx, QFont::Bold));
    p.drawText(circle, Qt::AlignCenter, text());
}

}  // namespace orvo
