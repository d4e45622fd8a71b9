#include "widgets/views/elided_combo_box.h"

#include "widgets/ui_helpers.h"
#include "widgets/plain_text.h"

#include <QHelpEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace orvo {

ElidedComboBox::ElidedComboBox(QWidget* parent) : QComboBox(parent)
{
    ui::markElidesText(this);
}

void ElidedComboBox::setElides(bool elides)
{
    if (elides == m_elides)
        return;
    m_elides = elides;
    ui::markElidesText(this, elides);
    updateGeometry();
}

QString ElidedComboBox::wholeText() const
{
    return currentIndex() < 0 ? placeholderText() : currentText();
}

int ElidedComboBox::textRoom() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return std::max(0, field.width() - (option.currentIcon.isNull() ? 0 : option.iconSize.width() + 4));
}

QSize ElidedComboBox::minimumSizeHint() const
{
    const QSize natural = QComboBox::minimumSizeHint();
    if (isEditable())
        return natural;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (!m_elides) {
        // The room of its widest entry (and placeholder), whatever its size adjust policy says.
        int widest = fontMetrics().horizontalAdvance(placeholderText());
        bool icons = false;
        for (int i = 0; i < count(); ++i) {
            widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
            icons = icons || !itemIcon(i).isNull();
        }
        if (icons)
            widest += iconSize().width() + 4;
        const QSize whole = style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, fontMetrics().height()), this);
        return {std::max(natural.width(), whole.width()), natural.height()};
    }
    int text = fontMetrics().horizontalAdvance(QStringLiteral("Www\u2026"));
    if (!option.currentIcon.isNull())
        text += option.iconSize.width() + 4;
    const QSize least = style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(text, fontMetrics().height()), this);
    return {std::min(natural.width(), least.width()), natural.height()};
}

bool ElidedComboBox::isCut() const
{
    return !isEditable() && fontMetrics().horizontalAdvance(wholeText()) > textRoom();
}

QString ElidedComboBox::shownText() const
{
    if (isEditable())
        return currentText();
    return fontMetrics().elidedText(wholeText(), Qt::ElideRight, textRoom());
}

bool ElidedComboBox::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && isCut()) {
        auto* help = static_cast<QHelpEvent*>(event);
        ui::showToolTip(help->globalPos(), wholeText(), this);
        return true;
    }
    return QComboBox::event(event);
}

void ElidedComboBox::paintEvent(QPaintEvent* event)
{
    if (isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    // As the combo box paints itself, with the entry cut to the room it has.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty())
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace orvo
