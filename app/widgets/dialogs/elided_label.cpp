#include "widgets/dialogs/elided_label.h"

#include "widgets/ui_helpers.h"

#include <QEvent>
#include <QTextLayout>

namespace orvo {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui::markElidesText(this);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text)
{
    m_full = text;
    m_fullAdvance = -1;
    updateGeometry();
    if (isVisible()) {
        // The width the new text gets is known once the layout has answered updateGeometry(),
        // whose request goes first: until then the label holds the whole text.
        m_cut = false;
        setText(m_full);
        setToolTip(QString());
        QMetaObject::invokeMethod(this, &ElidedLabel::relayout, Qt::QueuedConnection);
    } else {
        relayout();
    }
}

void ElidedLabel::setMaxLines(int lines)
{
    m_maxLines = std::max(1, lines);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(m_maxLines > 1);
    policy.setVerticalPolicy(m_maxLines > 1 ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    setSizePolicy(policy);
    relayout();
    updateGeometry();
}

QStringList ElidedLabel::linesFor(int width, bool* cut) const
{
    const QString oneLine = QString(m_full).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (cut)
        *cut = false;
    if (m_maxLines <= 1 || width <= 0) {
        const QString shown = fontMetrics().elidedText(oneLine, Qt::ElideRight, std::max(0, width));
        if (cut)
            *cut = shown != oneLine;
        return {shown};
    }
    QTextLayout layout(oneLine, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == m_maxLines - 1) {
            // The last line allowed holds the rest of the text, cut to the width.
            const QString rest = oneLine.mid(line.textStart()).trimmed();
            lines << fontMetrics().elidedText(rest, Qt::ElideRight, width);
            if (cut)
                *cut = lines.last() != rest;
            break;
        }
        lines << oneLine.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

int ElidedLabel::heightForWidth(int width) const
{
    if (m_maxLines <= 1)
        return QLabel::heightForWidth(width);
    const QMargins m = contentsMargins();
    const int lines = int(linesFor(width - m.left() - m.right() - 2 * margin()).size());
    return std::max(1, lines) * fontMetrics().lineSpacing() + m.top() + m.bottom() + 2 * margin();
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
        m_cut = false;
        if (text() != m_full)
            setText(m_full);
        setToolTip(QString());
        return;
    }
    m_stale = false;
    const int room = std::max(0, contentsRect().width() - 2 * margin());
    QString shown;
    if (m_maxLines > 1) {
        shown = linesFor(room, &m_cut).join(QLatin1Char('\n'));
    } else {
        shown = fontMetrics().elidedText(m_full, Qt::ElideRight, room);
        m_cut = shown != m_full;
    }
    if (shown != text())
        setText(shown);
    // Cut short (not only wrapped), the whole text is the tool tip.
    setToolTip(m_cut ? m_full : QString());
}

}  // namespace orvo
