#include "widgets/views/busy_button.h"

#include "widgets/ui_helpers.h"
#include "widgets/views/spinner.h"
#include "widgets/plain_text.h"

#include <QHelpEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <utility>

namespace orvo {

BusyButton::BusyButton(const QString& text, int ringDiameter, QWidget* parent)
    : QPushButton(text, parent), m_label(text), m_ring(new Spinner(this, ringDiameter))
{
    // It gives way down to a few letters of its label (see paintEvent).
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui::markElidesText(this);
    m_ring->setObjectName(QStringLiteral("busyRing"));
    m_ring->resize(ringDiameter, ringDiameter);
    m_ring->hide();
}

void BusyButton::setLabel(const QString& text)
{
    m_label = text;
    if (!m_busy)
        setText(text);
}

void BusyButton::setBusy(bool busy)
{
    // Disabled, the button loses the keyboard focus; it takes it back when the work ends, so the
    // keyboard user stays where they were.
    if (busy && !m_busy) {
        m_hadFocus = hasFocus();
        // The sizes of the label's button, kept while the ring stands in for the label.
        m_busyHint = sizeHint();
        m_busyMinimum = minimumSizeHint();
    }
    const bool ended = m_busy && !busy;
    m_busy = busy;
    setText(busy ? QString() : m_label);
    setEnabled(!busy);
    m_ring->setVisible(busy);
    placeRing();
    update();
    if (ended && std::exchange(m_hadFocus, false) && isVisible())
        setFocus(Qt::OtherFocusReason);
}

bool BusyButton::isCut() const
{
    return !m_busy && width() < sizeHint().width();
}

QSize BusyButton::sizeHint() const
{
    return m_busy ? m_busyHint : QPushButton::sizeHint();
}

QSize BusyButton::minimumSizeHint() const
{
    if (m_busy)
        return m_busyMinimum;
    const QSize natural = QPushButton::minimumSizeHint();
    const int overhead = natural.width() - fontMetrics().horizontalAdvance(text());
    return {std::min(natural.width(), overhead + fontMetrics().horizontalAdvance(QStringLiteral("Www\u2026"))), natural.height()};
}

bool BusyButton::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && isCut() && toolTip().isEmpty()) {
        ui::showToolTip(static_cast<QHelpEvent*>(event)->globalPos(), m_label, this);
        return true;
    }
    return QPushButton::event(event);
}

void BusyButton::paintEvent(QPaintEvent* event)
{
    if (!isCut()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const int overhead = sizeHint().width() - fontMetrics().horizontalAdvance(text());
    option.text = fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, width() - overhead));
    painter.drawControl(QStyle::CE_PushButton, option);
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
