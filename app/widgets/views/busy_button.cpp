#include "widgets/views/busy_button.h"

#include "widgets/views/spinner.h"

#include <utility>

namespace orvo {

BusyButton::BusyButton(const QString& text, int ringDiameter, QWidget* parent)
    : QPushButton(text, parent), m_label(text), m_ring(new Spinner(this, ringDiameter))
{
    m_ring->setObjectName(QStringLiteral("busyRing"));
    m_ring->resize(ringDiameter, ringDiameter);
    m_ring->hide();
}

void BusyButton::setLabel(const QString& text)
{
    m_label = text;
    setMinimumWidth(0);
    if (!m_busy)
        setText(text);
}

void BusyButton::setBusy(bool busy)
{
    if (busy && !m_busy) {
        setMinimumWidth(width());
        // Disabled, the button loses the keyboard focus; it takes it back when the work ends,
        // so the keyboard user stays where they were.
        m_hadFocus = hasFocus();
    }
    const bool ended = m_busy && !busy;
    m_busy = busy;
    setText(busy ? QString() : m_label);
    setEnabled(!busy);
    m_ring->setVisible(busy);
    placeRing();
    if (!busy)
        setMinimumWidth(0);
    if (ended && std::exchange(m_hadFocus, false) && isVisible())
        setFocus(Qt::OtherFocusReason);
}

void BusyButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    placeRing();
}

void BusyButton::placeRing()
{
    m_ring->move((width() - m_ring->width()) / 2, (height() - m_ring->height()) / 2);
}

}  // namespace orvo
