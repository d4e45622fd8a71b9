/*
 * Draws the current text of a combo box with an ellipsis at its right end when the field is too
 * narrow for it. Painting and the tooltip check both use the same cut text, so the tooltip follows
 * what is really drawn. Nothing is cached: the width is asked from the style at each call, so a
 * resize or a new font needs no handling here.
 */
#include "widgets/editors/elided_combo_box.h"

#include <QHelpEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolTip>

namespace orvo {

ElidedComboBox::ElidedComboBox(QWidget* parent) : QComboBox(parent) {}

QString ElidedComboBox::wholeText() const
{
    return currentIndex() < 0 ? placeholderText() : currentText();
}

int ElidedComboBox::fieldWidth() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width() - 2;
}

QString ElidedComboBox::shownText() const
{
    return fontMetrics().elidedText(wholeText(), Qt::ElideRight, fieldWidth());
}

void ElidedComboBox::paintEvent(QPaintEvent*)
{
    // QComboBox's own painting, with the shown text cut to the room it has.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // The label is drawn in the ButtonText colour, so the placeholder's colour has to be put there
    // before the label is drawn.
    if (currentIndex() < 0 && !placeholderText().isEmpty())
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

bool ElidedComboBox::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const QString whole = wholeText();
        // Equal texts mean nothing was cut; the event then goes on to QComboBox.
        if (shownText() != whole) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), whole, this);
            return true;
        }
    }
    return QComboBox::event(event);
}

}  // namespace orvo
