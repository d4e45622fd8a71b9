/*
 * Paints a small chip: a rounded, tinted background, then an optional icon and a text in the full
 * colour. sizeHint() and paintEvent() rely on the same paddings and the same order of icon, gap
 * and text, so they must be changed together. An empty text takes its own path in both, a square
 * with the icon in the middle.
 */
#include "screens/automation/tint_chip.h"

#include "theme/icons.h"
#include "widgets/ui_helpers.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace orvo {

namespace {

constexpr int kPadX = 7;
constexpr int kPadY = 3;
constexpr int kIconGap = 4;

}  // namespace

TintChip::TintChip(const QString& text, const QString& iconName, const QColor& colour, QWidget* parent, int iconSize)
    : QWidget(parent), m_text(text), m_iconName(iconName), m_colour(colour), m_iconSize(iconSize)
{
    setObjectName(QStringLiteral("tintChip"));
    setFont(ui::sizedFont(font(), 11));
    // Layouts keep the chip at sizeHint(), so every change that affects the size has to call
    // updateGeometry().
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
    setToolTip(text);
}

void TintChip::setTextFont(const QFont& font)
{
    setFont(font);
    updateGeometry();
    update();
}

QSize TintChip::sizeHint() const
{
    if (m_text.isEmpty()) {
        // With the default icon size this is 11 + 2 * 3 + 4 = 21, a tile of 21 by 21.
        const int side = m_iconSize + 2 * kPadY + 4;
        return {side, side};
    }
    // Rounded up from the exact advance, so the text is never cut by a fraction of a pixel.
    const QFontMetricsF metrics(font());
    // With an icon of 11 and a text 40.2 wide: 15 for icon and gap, 41 + 1 for the text and 14 for
    // the padding make a width of 71.
    const int icon = m_iconName.isEmpty() ? 0 : m_iconSize + kIconGap;
    const int text = int(std::ceil(metrics.horizontalAdvance(m_text))) + 1;
    return {2 * kPadX + icon + text, 2 * kPadY + std::max(int(std::ceil(metrics.height())), m_iconSize)};
}

void TintChip::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

void TintChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::tinted(m_colour, 0.13));
    p.drawRoundedRect(QRectF(rect()), 6, 6);
    if (m_text.isEmpty()) {
        p.drawPixmap(QPoint((width() - m_iconSize) / 2, (height() - m_iconSize) / 2),
                     icons::pixmap(m_iconName, m_colour, m_iconSize));
        return;
    }
    int x = kPadX;
    if (!m_iconName.isEmpty()) {
        p.drawPixmap(QPoint(x, (height() - m_iconSize) / 2), icons::pixmap(m_iconName, m_colour, m_iconSize));
        x += m_iconSize + kIconGap;
    }
    p.setPen(m_colour);
    p.setFont(font());
    // sizeHint() leaves room for the whole text, so the ellipsis is for a chip that is given less
    // width.
    const QRect textRect(x, 0, width() - x - kPadX, height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               ui::elideRight(QFontMetrics(font()), m_text, textRect.width()));
}

}  // namespace orvo
