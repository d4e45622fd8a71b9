/*
 * Draws a label's text cut to the current width while QLabel keeps the full string. Painting and
 * the tool tip both take the cut from shownText(), so they agree on whether anything is hidden.
 */
#include "widgets/elided_label.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace orvo {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // The ignored horizontal hint lets a layout squeeze the label, so a long text cannot widen its
    // row.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setText(text);
}

void ElidedLabel::setText(const QString& text)
{
    QLabel::setText(text);
    syncToolTip();
}

QString ElidedLabel::shownText() const
{
    // QLabel's indent is -1 when unset, hence the clamp: 100 px of contents with margin 4 and no
    // indent leaves 92.
    const int room = contentsRect().width() - 2 * margin() - std::max(0, indent());
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, room));
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QSize natural = QLabel::minimumSizeHint();
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")), natural.height()};
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &p, this);
    const QRect area = contentsRect().adjusted(margin() + std::max(0, indent()), margin(), -margin(), -margin());
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    style()->drawItemText(&p, area, int(align | Qt::TextSingleLine), palette(), isEnabled(), shownText(), foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    syncToolTip();
}

void ElidedLabel::syncToolTip()
{
    setToolTip(shownText() == text() ? QString() : text());
}

}  // namespace orvo
