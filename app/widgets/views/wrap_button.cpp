#include "widgets/views/wrap_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace orvo {

WrapButton::WrapButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize WrapButton::around(QSize label) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, label, this);
}

QRect WrapButton::labelRect(int width) const
{
    const int padding = around(QSize(0, 0)).width();
    const int room = std::max(1, width - padding);
    return fontMetrics().boundingRect(QRect(0, 0, room, 1 << 20), Qt::AlignHCenter | Qt::TextWordWrap, text());
}

QSize WrapButton::minimumSizeHint() const
{
    if (text().isEmpty())
        return QPushButton::minimumSizeHint();
    // The longest word on a line of its own.
    int word = 0;
    for (const QString& part : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        word = std::max(word, fontMetrics().horizontalAdvance(part));
    const int width = around(QSize(word + 1, fontMetrics().height())).width();
    return {width, heightForWidth(width)};
}

int WrapButton::heightForWidth(int width) const
{
    const QRect lines = labelRect(width);
    return std::max(QPushButton::sizeHint().height(), around(QSize(lines.width(), lines.height())).height());
}

void WrapButton::paintEvent(QPaintEvent* event)
{
    if (labelRect(width()).height() <= fontMetrics().height() + 1) {
        QPushButton::paintEvent(event);
        return;
    }
    // The style's button without its label, the label wrapped inside its contents.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString label = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.setPen(option.palette.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(contents, Qt::AlignCenter | Qt::TextWordWrap, label);
}

}  // namespace orvo
