/*
 * Sizes and paints a push button whose label can take several lines. Measuring subtracts the
 * style's padding and the icon from the button's width, wraps the label in what is left, and asks
 * the style for a button around those lines. The height and the choice of painting both rest on
 * that same measurement. A single line is left to QPushButton; for more, the frame, icon and text
 * are drawn separately.
 */
#include "widgets/views/wrap_button.h"

#include "widgets/ui_helpers.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace orvo {

namespace {

// As QPushButton lays out an icon before its label.
int iconWidth(const QPushButton* button) { return button->icon().isNull() ? 0 : button->iconSize().width() + 4; }

}  // namespace

// If the style answers 424 for the 400 wide probe, the padding is 24; a 16 wide icon adds 16 + 4,
// giving 44. The option is a copy, so clearing it leaves the caller's intact.
int labelChrome(const QPushButton* button, QStyleOptionButton option)
{
    option.text.clear();
    option.icon = QIcon();
    constexpr int kProbe = 400;
    const QSize probe(kProbe, button->fontMetrics().height());
    const int padding = std::max(0, button->style()->sizeFromContents(QStyle::CT_PushButton, &option, probe, button).width() - kProbe);
    return padding + iconWidth(button);
}

WrapButton::WrapButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Without this flag layouts would not ask for heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The style is given no icon width here, so callers add iconWidth to `label` themselves.
QSize WrapButton::around(QSize label) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, label, this);
}

QRect WrapButton::labelRect(int width) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // At least 1, so that a button narrower than its own padding still gives a usable rectangle to
    // wrap in.
    const int room = std::max(1, width - labelChrome(this, option));
    return fontMetrics().boundingRect(QRect(0, 0, room, 1 << 20), Qt::AlignHCenter | Qt::TextWordWrap, measuredLabel());
}

QSize WrapButton::minimumSizeHint() const
{
    const QString label = measuredLabel();
    if (label.isEmpty())
        return QPushButton::minimumSizeHint();
    // The longest word on a line of its own.
    const int word = ui::widestWord(fontMetrics(), label);
    // Only the width is taken from this one-line size; the remaining words wrap at it, so the
    // height is worked out anew below.
    const int width = around(QSize(word + 1 + iconWidth(this), fontMetrics().height())).width();
    return {width, heightForWidth(width)};
}

int WrapButton::heightForWidth(int width) const
{
    const QRect lines = labelRect(width);
    // Never lower than the ordinary one-line button, whose hint also covers what the style asks
    // for beyond the label.
    return std::max(QPushButton::sizeHint().height(), around(QSize(lines.width() + iconWidth(this), lines.height())).height());
}

void WrapButton::paintEvent(QPaintEvent* event)
{
    // One pixel of tolerance keeps a single line with slight rounding on the ordinary path; a real
    // second line adds far more.
    if (labelRect(width()).height() <= fontMetrics().height() + 1) {
        QPushButton::paintEvent(event);
        return;
    }
    // The style's button without its label or icon, the icon then the wrapped label inside its
    // contents.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Kept before the option is cleared, as both are drawn by hand further down.
    const QString label = option.text;
    const QIcon glyph = option.icon;
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);
    QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (!glyph.isNull()) {
        const QRect lines = labelRect(width());
        // Icon and lines are centred as one block: in contents 200 wide, lines of 120 and an icon
        // taking 20 start 30 from the left.
        const int left = contents.left() + (contents.width() - lines.width() - iconWidth(this)) / 2;
        const QRect iconBox(left, contents.top() + (contents.height() - iconSize().height()) / 2, iconSize().width(), iconSize().height());
        glyph.paint(&painter, iconBox, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        // A little wider than the lines measured: a painter on a device of another pixel ratio
        // may shape them a hair wider, and would then break them once more.
        const int right = contents.right();
        contents.setLeft(left + iconWidth(this));
        contents.setRight(std::min(right, contents.left() + lines.width() + fontMetrics().averageCharWidth()));
    }
    painter.setPen(option.palette.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(contents, Qt::AlignCenter | Qt::TextWordWrap, label);
}

}  // namespace orvo
