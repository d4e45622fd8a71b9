/*
 * Turns a left release or a key press on a plain widget into one activated() signal. Both input
 * handlers end in activate(), which checks the active flag and takes the page's press before it
 * emits. Hover and focus changes only ask for a repaint; the paint handler then reads the state as
 * it is at that moment.
 */
#include "widgets/views/clickable_row.h"

#include "theme/theme.h"
#include "widgets/views/page_flow.h"
#include "widgets/ui_helpers.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace orvo {

ClickableRow::ClickableRow(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void ClickableRow::setTintShape(int radius, int inset)
{
    m_radius = radius;
    m_inset = inset;
    update();
}

void ClickableRow::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    setFocusPolicy(active ? Qt::StrongFocus : Qt::NoFocus);
    if (active)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

void ClickableRow::activate()
{
    if (!m_active)
        return;
    // Named, so that it lives until the method returns and spans the slots the signal calls
    // directly. When it tests false, nothing is emitted.
    const PagePress press(this);
    if (press)
        Q_EMIT activated();
}

void ClickableRow::paintEvent(QPaintEvent*)
{
    if (!m_active || (!underMouse() && !hasFocus()))
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Focus wins over hover: a row with both is tinted at 0.10, one that is only hovered at 0.06.
    p.setBrush(ui::tinted(T::text(), hasFocus() ? 0.10 : 0.06));
    p.drawRoundedRect(QRectF(rect()).adjusted(m_inset, m_inset, -m_inset, -m_inset), m_radius, m_radius);
}

void ClickableRow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The release that ends a double click is not a second activation.
    if (event->button() == Qt::LeftButton)
        m_doubleClicked = true;
    event->accept();
}

void ClickableRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Reads and clears the flag in one step, so it swallows just one release. In press, release,
    // double click, release, the first release activates and the second stops here.
    if (event->button() == Qt::LeftButton && std::exchange(m_doubleClicked, false)) {
        event->accept();
        return;
    }
    if (m_active && event->button() == Qt::LeftButton && rect().contains(event->pos())) {
        event->accept();
        activate();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ClickableRow::keyPressEvent(QKeyEvent* event)
{
    if (m_active && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        event->accept();
        activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ClickableRow::enterEvent(QEnterEvent*) { update(); }
void ClickableRow::leaveEvent(QEvent*) { update(); }
void ClickableRow::focusInEvent(QFocusEvent*) { update(); }
void ClickableRow::focusOutEvent(QFocusEvent*) { update(); }

}  // namespace orvo
