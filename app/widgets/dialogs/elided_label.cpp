#include "widgets/dialogs/elided_label.h"

#include "widgets/ui_helpers.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace orvo {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A label with a frame (a chip's border) would indent its text by half an "x" on top of the
    // room the text is measured for, and clip its end: the padding is the contents margins' alone.
    setIndent(0);
    ui::markElidesText(this);
    setFullText(text);
}

ElidedLabel::ElidedLabel(const SubtitleParts& parts, QWidget* parent) : ElidedLabel(QString(), parent)
{
    setParts(parts);
}

void ElidedLabel::setParts(const SubtitleParts& parts)
{
    setFullText(parts.joined());
    m_parts = parts;
    relayout();
}

void ElidedLabel::setFullText(const QString& text)
{
    m_parts.reset();
    m_full = text;
    m_fullAdvance = -1;
    m_fitFor = {};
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
    // The fitted font was found for the lines it had.
    m_fitFor = {};
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(m_maxLines > 1);
    policy.setVerticalPolicy(m_maxLines > 1 ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    setSizePolicy(policy);
    relayout();
    updateGeometry();
}

void ElidedLabel::setTitleWrap(int lines)
{
    m_fitsWords = true;
    setMaxLines(lines);
}

QFont ElidedLabel::fontFor(int width) const
{
    if (!m_fitsWords || m_maxLines <= 1 || width <= 0)
        return font();
    if (m_fitFor.first == width && m_fitFor.second == m_full)
        return m_fitFont;
    // Whether the text at `f` takes no more than its lines, no word broken inside.
    const auto fits = [this, width](const QFont& f) {
        QTextLayout layout(QString(m_full).replace(QLatin1Char('\n'), QLatin1Char(' ')), f);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        int lines = 0;
        bool wide = false;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            wide = wide || line.naturalTextWidth() > width;
            ++lines;
        }
        layout.endLayout();
        return !wide && lines <= m_maxLines;
    };
    QFont fitted = font();
    if (!fits(fitted)) {
        // A step smaller at a time, down to the least, until it fits.
        const bool pixels = fitted.pixelSize() > 0;
        const double size = pixels ? fitted.pixelSize() : fitted.pointSizeF();
        const double least = size * kLeastScale;
        for (double next = size - size / 32;; next -= size / 32) {
            next = std::max(least, next);
            if (pixels)
                fitted.setPixelSize(std::max(1, int(std::floor(next))));
            else
                fitted.setPointSizeF(next);
            if (next <= least || fits(fitted))
                break;
        }
    }
    m_fitFor = {width, m_full};
    m_fitFont = fitted;
    return fitted;
}

QStringList ElidedLabel::linesFor(int width, bool* cut, bool* brokeWord) const
{
    const QString oneLine = QString(m_full).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (cut)
        *cut = false;
    if (brokeWord)
        *brokeWord = false;
    if (m_parts) {
        FittedSubtitle fitted = fitSubtitle(*m_parts, font(), width, m_maxLines);
        if (cut)
            *cut = fitted.cut;
        return fitted.lines;
    }
    if (m_maxLines <= 1 || width <= 0) {
        const QString shown = ui::elideRight(fontMetrics(), oneLine, std::max(0, width));
        if (cut)
            *cut = shown != oneLine;
        return {shown};
    }
    const QFont drawn = fontFor(width);
    const QFontMetrics metrics(drawn);
    QTextLayout layout(oneLine, drawn);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // A line that starts where neither a space nor a hyphen ended the one before starts
        // inside a word.
        if (const int start = line.textStart(); brokeWord && start > 0 && !oneLine.at(start - 1).isSpace()
                                                && oneLine.at(start - 1) != QLatin1Char('-') && !oneLine.at(start).isSpace())
            *brokeWord = true;
        if (lines.size() == m_maxLines - 1) {
            // The last line allowed holds the rest of the text, cut to the width.
            const QString rest = oneLine.mid(line.textStart()).trimmed();
            lines << ui::elideRight(metrics, rest, width);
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
    const int room = width - m.left() - m.right() - 2 * margin();
    const int lines = int(linesFor(room).size());
    return std::max(1, lines) * QFontMetrics(fontFor(room)).lineSpacing() + m.top() + m.bottom() + 2 * margin();
}

QSize ElidedLabel::minimumSizeHint() const
{
    if (m_parts) {
        const QMargins m = contentsMargins();
        return {subtitleLeastWidth(*m_parts, font()) + m.left() + m.right() + 2 * margin(), QLabel::minimumSizeHint().height()};
    }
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
        m_fitFor = {};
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
        m_breaksWord = false;
        if (text() != m_full)
            setText(m_full);
        setToolTip(QString());
        return;
    }
    m_stale = false;
    const int room = std::max(0, contentsRect().width() - 2 * margin());
    QString shown;
    m_shrunk = false;
    m_breaksWord = false;
    if (m_maxLines > 1) {
        shown = linesFor(room, &m_cut, &m_breaksWord).join(QLatin1Char('\n'));
        m_drawFont = fontFor(room);
        m_shrunk = m_drawFont != font();
        if (m_shrunk)
            update();
    } else if (m_parts) {
        shown = linesFor(room, &m_cut).join(QLatin1Char('\n'));
    } else {
        shown = ui::elideRight(fontMetrics(), m_full, room);
        m_cut = shown != m_full;
    }
    if (shown != text())
        setText(shown);
    // Cut short (not only wrapped), the whole text is the tool tip.
    setToolTip(m_cut ? m_full : QString());
}

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    if (!m_shrunk) {
        QLabel::paintEvent(event);
        return;
    }
    // QLabel draws in its own font; the lines were broken for the smaller one.
    QPainter painter(this);
    painter.setFont(m_drawFont);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const int m = margin();
    painter.drawText(contentsRect().adjusted(m, m, -m, -m), int(alignment()), text());
}

}  // namespace orvo
