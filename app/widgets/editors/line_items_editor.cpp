/*
 * Holds the frame that line editors share: header, empty text, cards and footer in one column,
 * while the list is reached through virtual methods. Adding and removing take the same path: the
 * subclass changes the list, refresh() rebuilds the cards, then changed() goes out. This
 * constructor builds no cards, because virtual calls made from it would not reach the subclass; a
 * subclass calls refresh() at the end of its own constructor.
 */
#include "widgets/editors/line_items_editor.h"

#include "i18n/i18n.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/editors/line_items_header.h"
#include "widgets/ui_helpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace orvo {

LineItemsEditor::LineItemsEditor(QWidget* parent) : QWidget(parent)
{
    // Enter in a line's field moves on to the next field: the form's Save would send the lines
    // typed so far.
    setEnterKey(this, EnterKey::next);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* header = new LineItemsHeader(this);
    connect(header, &LineItemsHeader::addClicked, this, [this] { spawn(addLine()); });
    column->addWidget(header);
    m_empty = ui::plainLabel(i18n::tr(QStringLiteral("rec.noItems")), this);
    m_empty->setObjectName(QStringLiteral("noItems"));
    m_empty->setProperty("tone", QStringLiteral("muted"));
    column->addWidget(m_empty);
    m_lines = new QVBoxLayout;
    m_lines->setSpacing(10);
    column->addLayout(m_lines);
    m_footer = new QVBoxLayout;
    m_footer->setSpacing(10);
    column->addLayout(m_footer);
}

void LineItemsEditor::refresh()
{
    // A layout item does not own its widget, so both are deleted. The widgets go at once, so that
    // a search for child labels in afterRefresh() finds those of the new cards only.
    while (QLayoutItem* item = m_lines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_empty->setVisible(lineCount() == 0);
    for (int index = 0; index < lineCount(); ++index)
        buildCard(index);
    afterRefresh();
}

QGridLayout* LineItemsEditor::addCard(const QString& objectName, const std::optional<QString>& name, QHBoxLayout** top)
{
    auto* card = new QFrame(this);
    card->setObjectName(objectName);
    card->setProperty("surface", QStringLiteral("card"));
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(14, 10, 10, 14);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    // A long product name ends in an ellipsis in a narrow form, the whole name as its tool tip.
    auto* label = new ElidedLabel(name.value_or(i18n::tr(QStringLiteral("rec.item"))), card);
    label->setObjectName(QStringLiteral("lineName"));
    label->setFont(ui::sizedFont(label->font(), 14, QFont::DemiBold));
    row->addWidget(label, 1);
    // The name row spans both columns of grid row 0, so a subclass places its fields from row 1
    // on.
    grid->addLayout(row, 0, 0, 1, 2);
    m_lines->addWidget(card);
    *top = row;
    return grid;
}

void LineItemsEditor::removeLine(int index)
{
    if (index < 0 || index >= lineCount())
        return;
    removeLineAt(index);
    refresh();
    Q_EMIT changed();
}

QCoro::Task<> LineItemsEditor::addLine()
{
    // The editor can be destroyed while the picker is open, so it is watched through a QPointer
    // and tested before any member is used again.
    QPointer<LineItemsEditor> self(this);
    auto picking = pickProduct(this);
    const std::optional<PickedProduct> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;  // closed meanwhile, or the picker was cancelled: nothing changes
    appendPicked(*picked);
    refresh();
    Q_EMIT changed();
}

}  // namespace orvo
