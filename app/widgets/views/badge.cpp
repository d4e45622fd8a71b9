/*
 * Paints a small pill with a text or, when that is empty, a capped count. Changing either goes
 * through refresh(), which sizes and places the badge and decides whether it shows. An attached
 * badge is its target's child and filters the target's events to follow its width.
 */
#include "widgets/views/badge.h"

#include "theme/theme.h"
#include "widgets/ui_helpers.h"

#include <QEvent>
#include <QPainter>

namespace orvo {

Badge::Badge(QWidget* parent) : QWidget(parent), m_colour(kErrorRgb)
{
    setObjectName(QStringLiteral("badge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    hide();
}

Badge* Badge::attachTo(QWidget* target, int count)
{
    auto* badge = new Badge(target);
    badge->m_target = target;
    target->installEventFilter(badge);
    badge->setCount(count);
    return badge;
}

QString Badge::countText(int count) { return count > 99 ? QStringLiteral("99+") : QString::number(count); }

void Badge::setCount(int count)
{
    m_count = count;
    // A count replaces any earlier text, while setText() keeps the count, so an empty text brings
    // the count back.
    m_text.clear();
    refresh();
}

void Badge::setText(const QString& text)
{
    m_text = text;
    refresh();
}

void Badge::setColour(const QColor& colour)
{
    m_colour = colour;
    update();
}

QSize Badge::sizeHint() const
{
    const QString shown = m_text.isEmpty() ? countText(m_count) : m_text;
    const QFontMetrics fm(ui::sizedFont(font(), 11, QFont::Bold));
    const int height = 18;
    // At least as wide as high: a text 6 pixels wide gives an 18 by 18 circle, one of 20 gives 30
    // by 18.
    return {std::max(height, fm.horizontalAdvance(shown) + 10), height};
}

void Badge::refresh()
{
    const bool shown = !m_text.isEmpty() || m_count > 0;
    // Resized before the move, which uses the new width: an 18 wide badge on a target 100 wide
    // goes to x = 82.
    resize(sizeHint());
    if (m_target)
        move(m_target->width() - width(), 0);
    setVisible(shown);
    if (shown)
        raise();
    updateGeometry();
    update();
}

void Badge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_colour);
    const QRectF box(rect());
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setPen(QColor(kOnAccentRgb));
    p.setFont(ui::sizedFont(font(), 11, QFont::Bold));
    p.drawText(box, Qt::AlignCenter, m_text.isEmpty() ? countText(m_count) : m_text);
}

bool Badge::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target && event->type() == QEvent::Resize)
        move(m_target->width() - width(), 0);
    // The base class returns false here, so the target still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

}  // namespace orvo
