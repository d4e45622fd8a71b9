#include "widgets/dialogs/elided_label.h"

#include <QEvent>

namespace orvo {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text)
{
    m_full = text;
    m_fullAdvance = -1;
    relayout();
    updateGeometry();
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    if (m_fullAdvance < 0)
        m_fullAdvance = fontMetrics().horizontalAdvance(m_full);
    return {m_fullAdvance + m.left() + m.right() + 2 * margin() + 1, QLabel::sizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    relayout();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_fullAdvance = -1;
        relayout();
    }
}

void ElidedLabel::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    if (m_stale)
        relayout();
}

void ElidedLabel::relayout()
{
    // Eliding shapes the whole text. A label off screen has no width of its own yet (pages are
    // built hidden, then laid out), so it holds the whole text until it is shown.
    if (!isVisible()) {
        m_stale = true;
        if (text() != m_full)
            setText(m_full);
        setToolTip(QString());
        return;
    }
    m_stale = false;
    const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(0, contentsRect().width() - 2 * margin()));
    if (shown != text())
        setText(shown);
    setToolTip(shown == m_full ? QString() : m_full);
}

}  // namespace orvo
