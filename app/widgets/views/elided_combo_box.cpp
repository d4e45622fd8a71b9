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
    // Wrapping, its height follows the entry shown, and its least width the longest word of all
    // of them: the layout is asked again whenever either changes.
    const auto changed = [this] {
        if (!m_elides)
            updateGeometry();
    };
    connect(this, &QComboBox::currentIndexChanged, this, changed);
    connect(this, &QComboBox::currentTextChanged, this, changed);
    connect(model(), &QAbstractItemModel::rowsInserted, this, changed);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model(), &QAbstractItemModel::dataChanged, this, changed);
    connect(model(), &QAbstractItemModel::modelReset, this, changed);
}

void ElidedComboBox::setElides(bool elides)
{
    if (elides == m_elides)
        return;
    m_elides = elides;
    ui::markElidesText(this, elides);
    // Wrapping, its height follows its width.
    QSizePolicy policy = sizePolicy();
    policy.setVerticalPolicy(elides ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    policy.setHeightForWidth(!elides);
    setSizePolicy(policy);
    updateGeometry();
}

QString ElidedComboBox::wholeText() const
{
    return currentIndex() < 0 ? placeholderText() : currentText();
}

int ElidedComboBox::textRoom() const { return textRoomAt(width()); }

int ElidedComboBox::textRoomAt(int width) const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.rect.setWidth(width);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return std::max(0, field.width() - (option.currentIcon.isNull() ? 0 : option.iconSize.width() + 4));
}

QRect ElidedComboBox::wrappedText(int room) const
{
    return fontMetrics().boundingRect(QRect(0, 0, std::max(1, room), 1 << 20), Qt::TextWordWrap, wholeText());
}

bool ElidedComboBox::wraps() const
{
    return !m_elides && !isEditable() && fontMetrics().horizontalAdvance(wholeText()) > textRoom();
}

int ElidedComboBox::heightForWidth(int width) const
{
    const int natural = QComboBox::sizeHint().height();
    if (m_elides || isEditable() || fontMetrics().horizontalAdvance(wholeText()) <= textRoomAt(width))
        return natural;
    // The box around the entry's lines, as the style pads one line.
    return natural + wrappedText(textRoomAt(width)).height() - fontMetrics().height();
}

QSize ElidedComboBox::minimumSizeHint() const
{
    const QSize natural = QComboBox::minimumSizeHint();
    if (isEditable())
        return natural;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (!m_elides) {
        // The room of the longest word of its entries (and placeholder): the entry wraps.
        int widest = ui::widestWord(fontMetrics(), placeholderText());
        bool icons = false;
        for (int i = 0; i < count(); ++i) {
            widest = std::max(widest, ui::widestWord(fontMetrics(), itemText(i)));
            icons = icons || !itemIcon(i).isNull();
        }
        if (icons)
            widest += iconSize().width() + 4;
        // Whatever its size adjust policy says: the rest of the entry goes onto further lines.
        const QSize word = style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest + 1, fontMetrics().height()), this);
        return {word.width(), natural.height()};
    }
    int text = fontMetrics().horizontalAdvance(QStringLiteral("Www\u2026"));
    if (!option.currentIcon.isNull())
        text += option.iconSize.width() + 4;
    const QSize least = style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(text, fontMetrics().height()), this);
    return {std::min(natural.width(), least.width()), natural.height()};
}

bool ElidedComboBox::isCut() const
{
    if (isEditable())
        return false;
    if (!m_elides) {
        // Wrapped: cut only by a layout that gives it less than its least size.
        const QRect lines = wrappedText(textRoom());
        return lines.width() > textRoom() || height() + 1 < heightForWidth(width());
    }
    return fontMetrics().horizontalAdvance(wholeText()) > textRoom();
}

QString ElidedComboBox::shownText() const
{
    if (isEditable())
        return currentText();
    if (!m_elides)
        return wholeText();
    return ui::elideRight(fontMetrics(), wholeText(), textRoom());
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
    // An entry put in with the box's signals blocked (a view filling itself from its state) is
    // met here: the layout is asked again for it.
    if (!m_elides && wholeText() != m_painted) {
        if (!m_painted.isNull())
            updateGeometry();
        m_painted = wholeText();
    }
    if (wraps()) {
        // The entry on its lines in the box's field, after its icon.
        QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        if (!option.currentIcon.isNull()) {
            const QRect iconBox(field.left(), field.top() + (field.height() - option.iconSize.height()) / 2, option.iconSize.width(), option.iconSize.height());
            option.currentIcon.paint(&painter, iconBox, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
            field.setLeft(iconBox.right() + 5);
        }
        painter.setPen(option.palette.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(field, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, wholeText());
        return;
    }
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace orvo
