/*
 * Shows one card per order item and writes edits straight into the caller's list, which is the
 * only copy of the data. Two paths keep the view in step: refresh() rebuilds the cards when lines
 * come or go, and updateTotals() rewrites only the amounts when a field or the currency changes.
 * Cards know their item by its index, so any change to the number or order of items must be
 * followed by refresh(). User edits alter the list first, then the view, and emit changed() last,
 * so a listener sees both up to date.
 */
#include "widgets/order_items_editor.h"

#include "i18n/i18n.h"
#include "theme/icons.h"
#include "utils/spawn.h"
#include "widgets/line_item_fields.h"
#include "widgets/line_items_header.h"
#include "widgets/product_picker.h"
#include "widgets/record_format.h"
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

// Passed to setField() as an int, since the class declaration doesn't know this enum.
enum Field { quantity, unitPrice, discount, tax };

}  // namespace

OrderItemsEditor::OrderItemsEditor(QList<OrderItem>* items, const QString& currency, QWidget* parent)
    : QWidget(parent), m_items(items), m_currency(currency)
{
    setObjectName(QStringLiteral("orderItemsEditor"));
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

    m_totalsRow = new QWidget(this);
    auto* totals = new QVBoxLayout(m_totalsRow);
    totals->setContentsMargins(0, 0, 0, 0);
    totals->setSpacing(10);
    totals->addWidget(ui::horizontalDivider(m_totalsRow));
    m_subtotal = ui::plainLabel(QString(), m_totalsRow);
    m_subtotal->setObjectName(QStringLiteral("subtotal"));
    m_subtotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_subtotal->setFont(ui::sizedFont(m_subtotal->font(), 14.5, QFont::Bold));
    totals->addWidget(m_subtotal);
    column->addWidget(m_totalsRow);
    // Has to come last: it uses the lines layout, the empty text and the totals widgets made
    // above.
    refresh();
}

void OrderItemsEditor::setCurrency(const QString& currency)
{
    m_currency = currency;
    // Only the amounts show the currency, so the cards stay and a field being edited keeps its
    // focus and text.
    updateTotals();
}

double OrderItemsEditor::subtotal(const QList<OrderItem>& items)
{
    double sum = 0.0;
    for (const OrderItem& item : items)
        sum += item.lineTotal();
    return sum;
}

void OrderItemsEditor::refresh()
{
    while (QLayoutItem* item = m_lines->takeAt(0)) {
        // Deleting the card takes its labels, fields and connections with it; the layout item is
        // separate and needs its own delete.
        delete item->widget();
        delete item;
    }
    // These pointers died with the cards, and updateTotals() would write through them if they
    // stayed.
    m_lineTotals.clear();
    for (int index = 0; index < m_items->size(); ++index) {
        const OrderItem& item = m_items->at(index);
        auto* card = new QFrame(this);
        card->setObjectName(QStringLiteral("orderLine"));
        card->setProperty("surface", QStringLiteral("card"));
        auto* grid = new QGridLayout(card);
        grid->setContentsMargins(14, 10, 10, 14);
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(10);

        auto* top = new QHBoxLayout;
        top->setSpacing(10);
        auto* name = ui::plainLabel(item.itemName.value_or(i18n::tr(QStringLiteral("rec.item"))), card);
        name->setObjectName(QStringLiteral("lineName"));
        name->setFont(ui::sizedFont(name->font(), 14, QFont::DemiBold));
        // Ignoring the name's natural width lets a long name be cut instead of widening the card;
        // the tool tip has it whole.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        name->setToolTip(name->text());
        top->addWidget(name, 1);
        auto* total = ui::plainLabel(QString(), card);
        total->setObjectName(QStringLiteral("lineTotal"));
        total->setProperty("tone", QStringLiteral("accent"));
        total->setFont(ui::sizedFont(total->font(), 14, QFont::DemiBold));
        top->addWidget(total);
        m_lineTotals.append(total);
        top->addWidget(makeDeleteLineButton(card, [this, index] { removeLine(index); }));
        grid->addLayout(top, 0, 0, 1, 2);

        const auto field = [&](int row, int col, const char* caption, double value, Field which, const char* objectName) {
            QLineEdit* edit = addLineField(card, grid, row, col, i18n::tr(QString::fromLatin1(caption)),
                                           numberFieldText(value), true, QString::fromLatin1(objectName));
            // The connection has this editor as its context, and index and field are copied, as
            // the loop's variables are gone by the time the user types.
            onUserEdit(edit, this, [this, index, which](const QString& text) { setField(index, which, text); });
        };
        field(1, 0, "rec.qty", item.quantity, quantity, "qtyField");
        field(1, 1, "rec.unitPrice", item.unitPrice, unitPrice, "unitPriceField");
        field(2, 0, "rec.discount", item.discountAmount, discount, "discountField");
        field(2, 1, "rec.tax", item.taxAmount, tax, "taxField");
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        m_lines->addWidget(card);
    }
    updateTotals();
}

void OrderItemsEditor::updateTotals()
{
    const bool empty = m_items->isEmpty();
    m_empty->setVisible(empty);
    m_totalsRow->setVisible(!empty);
    // The labels are in the order of the items. The double bound keeps the loop inside both lists
    // should the form have changed its list without a refresh() yet.
    for (int i = 0; i < m_lineTotals.size() && i < m_items->size(); ++i)
        m_lineTotals[i]->setText(money(m_items->at(i).lineTotal(), m_currency));
    m_subtotal->setText(i18n::tr(QStringLiteral("rec.subtotal")) + QStringLiteral(": ")
                        + money(subtotal(*m_items), m_currency));
}

void OrderItemsEditor::setField(int index, int field, const QString& text)
{
    if (index < 0 || index >= m_items->size())
        return;
    // What does not read as a number counts as 0.
    const double value = parseNumberFieldText(text).value_or(0.0);
    OrderItem& item = (*m_items)[index];
    switch (Field(field)) {
    case quantity:
        item.quantity = value;
        break;
    case unitPrice:
        item.unitPrice = value;
        break;
    case discount:
        item.discountAmount = value;
        break;
    case tax:
        item.taxAmount = value;
        break;
    }
    // Not refresh(), which would destroy the field the user is typing in.
    updateTotals();
    Q_EMIT changed();
}

void OrderItemsEditor::removeLine(int index)
{
    if (index < 0 || index >= m_items->size())
        return;
    m_items->removeAt(index);
    refresh();
    Q_EMIT changed();
}

QCoro::Task<> OrderItemsEditor::addLine()
{
    // The editor can be destroyed while the picker is open, and the suspended coroutine doesn't
    // keep it alive. This pointer turns null in that case.
    QPointer<OrderItemsEditor> self(this);
    auto picking = pickProduct(this);
    const std::optional<PickedProduct> picked = co_await std::move(picking);
    // The editor is tested before any member is touched. A picker closed without a choice ends
    // here too, with the list unchanged and no changed() signal.
    if (!self || !picked)
        co_return;
    OrderItem line;
    line.productId = picked->id;
    line.itemName = picked->name;
    // A new line starts as one piece at the product's price, without discount or tax. Picking the
    // same product again appends a second line; quantities aren't merged.
    line.quantity = 1.0;
    line.unitPrice = picked->price;
    line.discountAmount = 0.0;
    line.taxAmount = 0.0;
    m_items->append(line);
    refresh();
    Q_EMIT changed();
}

}  // namespace orvo
