#include "widgets/views/wrap_check_box.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace orvo {

WrapCheckBox::WrapCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    // As high as its lines (a check box is otherwise held to one line's height).
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString WrapCheckBox::shownText() const
{
    const QString raw = text();
    QString shown;
    shown.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw.at(i) == QLatin1Char('&') && i + 1 < raw.size())
            ++i;
        shown.append(raw.at(i));
    }
    return shown;
}

int WrapCheckBox::lineWidth(const QString& line) const
{
    // Measured as the wrapping lays it out, which can need a pixel or two more than the sum of
    // its advances: a label given its own width stays on one line.
    return fontMetrics().boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft, line).width();
}

int WrapCheckBox::labelOffset() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this)
        + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
}

int WrapCheckBox::boxHeight() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
}

QRect WrapCheckBox::labelRect(int width) const
{
    const int offset = labelOffset();
    const int room = std::max(1, width - offset);
    const QRect used = fontMetrics().boundingRect(QRect(0, 0, room, 1 << 20),
                                                     Qt::AlignLeft | Qt::TextWordWrap, shownText());
    return {offset, 0, room, used.height()};
}

bool WrapCheckBox::isWrapped() const
{
    return labelRect(width()).height() > fontMetrics().height() + 1;
}

QSize WrapCheckBox::sizeHint() const
{
    // One line, with room enough.
    const int textWidth = text().isEmpty() ? 0 : lineWidth(shownText()) + 1;
    return {labelOffset() + textWidth, std::max(boxHeight(), fontMetrics().height())};
}

QSize WrapCheckBox::minimumSizeHint() const
{
    if (text().isEmpty())
        return sizeHint();
    // The longest word on a line of its own.
    int word = 0;
    for (const QString& part : shownText().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        word = std::max(word, lineWidth(part));
    const int width = labelOffset() + word + 1;
    return {width, heightForWidth(width)};
}

int WrapCheckBox::heightForWidth(int width) const
{
    return std::max(boxHeight(), labelRect(width).height());
}

bool WrapCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void WrapCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style's box beside the first line, the label wrapped after it.
    option.text.clear();
    const int line = fontMetrics().height();
    const QRect label = labelRect(width());
    const int top = isWrapped() ? 0 : (height() - label.height()) / 2;
    option.rect = QRect(0, top + (line - boxHeight()) / 2, labelOffset(), boxHeight());
    painter.drawControl(QStyle::CE_CheckBox, option);
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.setPen(palette().color(group, hasFocus() ? QPalette::Highlight : QPalette::WindowText));
    painter.drawText(label.translated(0, top), Qt::AlignLeft | Qt::TextWordWrap, shownText());
}

}  // namespace orvo
