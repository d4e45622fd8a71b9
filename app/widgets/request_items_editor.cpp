/*
 * Shows a caller-owned list of request items as editable cards and keeps the two in step. Typing
 * in a card writes straight into the list, while adding or removing a line changes the list,
 * rebuilds the cards through refresh() and then emits changed(). The handlers find their item by
 * index, so the cards must be rebuilt whenever positions shift. Adding waits on the product picker
 * in a coroutine that may outlast the editor.
 */
#include "widgets/request_items_editor.h"

#include "i18n/i18n.h"
#include "utils/spawn.h"
#include "widgets/line_item_fields.h"
#include "widgets/line_items_header.h"
#include "widgets/product_picker.h"
#include "widgets/ui_helpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

// Keeps a cleared field as "no value" in the item instead of an empty string; text made of spaces
// still counts as text.
std::optional<QString> textOrNull(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

}  // namespace

RequestItemsEditor::RequestItemsEditor(QList<RequestItem>* items, QWidget* parent) : QWidget(parent), m_items(items)
{
    setObjectName(QStringLiteral("requestItemsEditor"));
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
    refresh();
}

void RequestItemsEditor::refresh()
{
    // takeAt hands over the layout item but not its widget, so both are deleted; the loop ends
    // when it returns null.
    while (QLayoutItem* item = m_lines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_empty->setVisible(m_items->isEmpty());
    for (int index = 0; index < m_items->size(); ++index) {
        // This reference serves just to fill the card. The handlers below capture the index
        // instead, since the list may move its items when it grows or shrinks.
        const RequestItem& item = m_items->at(index);
        auto* card = new QFrame(this);
        card->setObjectName(QStringLiteral("requestLine"));
        card->setProperty("surface", QStringLiteral("card"));
        auto* grid = new QGridLayout(card);
        grid->setContentsMargins(14, 10, 10, 14);
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(10);

        auto* top = new QHBoxLayout;
        auto* name = ui::plainLabel(item.itemName.value_or(i18n::tr(QStringLiteral("rec.item"))), card);
        name->setObjectName(QStringLiteral("lineName"));
        name->setFont(ui::sizedFont(name->font(), 14, QFont::DemiBold));
        // The name's own width is ignored, so a long one is cut off rather than widening the card;
        // the tool tip holds the full name.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        name->setToolTip(name->text());
        top->addWidget(name, 1);
        top->addWidget(makeDeleteLineButton(card, [this, index] { removeLine(index); }));
        grid->addLayout(top, 0, 0, 1, 2);

        QLineEdit* qty = addLineField(card, grid, 1, 0, i18n::tr(QStringLiteral("rec.qty")),
                                      numberFieldText(item.quantity), true, QStringLiteral("qtyField"));
        onUserEdit(qty, this, [this, index](const QString& text) {
            // What does not read as a number counts as 1; the line is written silently.
            if (index < m_items->size())
                (*m_items)[index].quantity = parseNumberFieldText(text).value_or(1.0);
        });
        QLineEdit* unit = addLineField(card, grid, 1, 1, i18n::tr(QStringLiteral("rec.unit")),
                                       item.unit.value_or(QString()), false, QStringLiteral("unitField"));
        onUserEdit(unit, this, [this, index](const QString& text) {
            // Guards against an index past the end, should the list have become shorter without a
            // refresh().
            if (index < m_items->size())
                (*m_items)[index].unit = textOrNull(text);
        });
        QLineEdit* special = addLineField(card, grid, 2, 0, i18n::tr(QStringLiteral("rec.special")),
                                          item.specialRequirements.value_or(QString()), false,
                                          QStringLiteral("specialField"), 2);
        onUserEdit(special, this, [this, index](const QString& text) {
            if (index < m_items->size())
                (*m_items)[index].specialRequirements = textOrNull(text);
        });
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        m_lines->addWidget(card);
    }
}

void RequestItemsEditor::removeLine(int index)
{
    if (index < 0 || index >= m_items->size())
        return;
    m_items->removeAt(index);
    refresh();
    Q_EMIT changed();
}

QCoro::Task<> RequestItemsEditor::addLine()
{
    // The editor can be destroyed while the picker is open; this pointer then turns null, and the
    // coroutine ends before touching any member.
    QPointer<RequestItemsEditor> self(this);
    auto picking = pickProduct(this);
    const std::optional<PickedProduct> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    // Unit and special requirements are not set from the product; the user fills them in on the
    // new card.
    RequestItem line;
    line.productId = picked->id;
    line.itemName = picked->name;
    line.quantity = 1.0;
    m_items->append(line);
    refresh();
    Q_EMIT changed();
}

}  // namespace orvo
