/*
 * Builds the shared widgets of the company pages, each with an object name and the given parent,
 * and a row of fields that turns into a column when it gets narrow.
 */
#include "screens/admin/company_page_parts.h"

#include "widgets/ui_helpers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QResizeEvent>

#define L QStringLiteral

namespace orvo {

QWidget* companyCard(const QString& name, QVBoxLayout*& column, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(name);
    card->setProperty("surface", L("card"));
    // Has the background drawn through the style, so a style sheet rule can paint the card.
    card->setAttribute(Qt::WA_StyledBackground);
    // The card owns the layout; the caller's pointer is overwritten and serves only for adding
    // content.
    column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    return card;
}

QLabel* companyCardTitle(const QString& text, const QString& name, QWidget* parent)
{
    QLabel* label = ui::plainLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setFont(ui::sizedFont(label->font(), 15, QFont::DemiBold));
    return label;
}

QLabel* companyMutedLine(const QString& text, const QString& name, qreal px, QWidget* parent)
{
    QLabel* label = ui::plainLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setProperty("tone", L("muted"));
    // Zero or less keeps the label's own font size.
    if (px > 0)
        label->setFont(ui::sizedFont(label->font(), px));
    return label;
}

QPlainTextEdit* companyLinesEdit(const QString& text, const QString& name, int minLines, int maxLines, QWidget* parent)
{
    auto* edit = new QPlainTextEdit(text, parent);
    edit->setObjectName(name);
    edit->setTabChangesFocus(true);
    const int line = edit->fontMetrics().lineSpacing();
    // Everything but the text: frame and document margin on both sides, plus 4 spare pixels. With
    // a frame of 1 and a margin of 4 that is 14, so at 16 pixels a line, 4 to 8 lines give 78 to
    // 142.
    const int frame = 2 * (edit->frameWidth() + int(edit->document()->documentMargin())) + 4;
    edit->setMinimumHeight(minLines * line + frame);
    edit->setMaximumHeight(maxLines * line + frame);
    return edit;
}

CompanyFieldRow::CompanyFieldRow(const QList<QWidget*>& fields, QWidget* parent, int narrowWidth)
    : QWidget(parent), m_row(new QBoxLayout(QBoxLayout::LeftToRight, this)), m_narrowWidth(narrowWidth)
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(12);
    for (QWidget* field : fields)
        m_row->addWidget(field, 1, Qt::AlignTop);
}

bool CompanyFieldRow::isStacked() const
{
    // Read from the layout itself, so there is no second flag to keep in step.
    return m_row->direction() == QBoxLayout::TopToBottom;
}

void CompanyFieldRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // With the default limit, 479 pixels stack the fields and 480 put them side by side.
    const auto direction = event->size().width() < m_narrowWidth ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // Touches the layout only when the limit is crossed, not at every resize.
    if (m_row->direction() != direction)
        m_row->setDirection(direction);
}

}  // namespace orvo
