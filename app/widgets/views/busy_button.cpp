#include "widgets/views/busy_button.h"

#include "widgets/dialogs/modal_layer.h"
#include "widgets/layout/focus_keeper.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/input_hold.h"
#include "widgets/views/spinner.h"
#include "widgets/plain_text.h"

#include <QApplication>
#include <QHelpEvent>

#include <utility>

namespace orvo {

BusyButton::BusyButton(const QString& text, int ringDiameter, QWidget* parent)
    : WrapButton(text, parent), m_label(text), m_ring(new Spinner(this, ringDiameter))
{
    m_ring->setObjectName(QStringLiteral("busyRing"));
    m_ring->resize(ringDiameter, ringDiameter);
    m_ring->hide();
}

void BusyButton::setLabel(const QString& text)
{
    m_label = text;
    if (!m_busy)
        setText(text);
    updateGeometry();
}

void BusyButton::setBusy(bool busy)
{
    // Disabled, the button loses the keyboard focus; it takes it back when the work ends, so the
    // keyboard user stays where they were. Meanwhile the keyboard waits in the button's part of
    // the form, not on the next button (a Cancel, a close), which a Space typed on would press.
    if (busy && !m_busy) {
        m_hadFocus = hasFocus();
        // The size of the label's button, kept while the ring stands in for the label (the
        // least size and the lines' height follow the label by themselves).
        m_busyHint = sizeHint();
        if (m_hadFocus)
            ui::shelterFocus(this);
    }
    const bool ended = m_busy && !busy;
    m_busy = busy;
    setText(busy ? QString() : m_label);
    setEnabled(!busy);
    m_ring->setVisible(busy);
    placeRing();
    update();
    // A form's main button busy is its save under way: the form takes no input meanwhile.
    if (isMainButton(this))
        holdInput(heldFormOf(this), busy);
    // The keyboard comes back to the button once the run ended, unless it went on meanwhile (a
    // dialog opened over the form takes it).
    QWidget* now = QApplication::focusWidget();
    const bool waiting = !now || ui::isFocusShelter(now);
    if (ended && std::exchange(m_hadFocus, false) && isVisible() && waiting)
        setFocus(Qt::OtherFocusReason);
}

bool BusyButton::isCut() const
{
    if (m_busy || m_label.isEmpty())
        return false;
    return width() + 1 < minimumSizeHint().width() || height() + 1 < heightForWidth(width());
}

QSize BusyButton::sizeHint() const
{
    return m_busy ? m_busyHint : WrapButton::sizeHint();
}

bool BusyButton::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && isCut() && toolTip().isEmpty()) {
        ui::showToolTip(static_cast<QHelpEvent*>(event)->globalPos(), m_label, this);
        return true;
    }
    return WrapButton::event(event);
}

void BusyButton::paintEvent(QPaintEvent* event)
{
    // Busy, the button has no text: the ring is drawn over the bare button.
    if (m_busy)
        QPushButton::paintEvent(event);
    else
        WrapButton::paintEvent(event);
}

void BusyButton::resizeEvent(QResizeEvent* event)
{
    WrapButton::resizeEvent(event);
    placeRing();
}

void BusyButton::placeRing()
{
    m_ring->move((width() - m_ring->width()) / 2, (height() - m_ring->height()) / 2);
}

}  // namespace orvo
