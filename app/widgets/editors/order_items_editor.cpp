/*
 * Writes the fields of an order line straight into the form's list and keeps the shown totals in
 * step. A keystroke goes through onUserEdit() to setField(), which stores the number, refreshes
 * the totals and emits changed(). No card is rebuilt on that path, so the field being typed in
 * keeps its focus and cursor. Adding or removing a line does rebuild the cards, and the totals
 * then follow through afterRefresh().
 */
#include "widgets/editors/order_items_editor.h"

#include "i18n/i18n.h"
#include "utils/record_format.h"
#include "widgets/editors/line_item_fields.h"
#include "widgets/editors/line_items_header.h"
#include "widgets/ui_helpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

// Names the number a field writes to. setField() is declared with a plain int, so the value
// travels as an int and is cast back there.
enum Field { quantity, unitPrice, discount, tax };

}  // namespace

OrderItemsEditor::OrderItemsEditor(QList<OrderItem>* items, const QString& currency, QWidget* parent)
    : LineItemsEditor(parent), m_items(items), m_currency(currency)
{
    setObjectName(QStringLiteral("orderItemsEditor"));
    m_totalsRow = new QWidget(this);
    auto* totals = new QVBoxLayout(m_totalsRow);
    totals->setContentsMargins(0, 0, 0, 0);
    totals->setSpacing(10);
    totals->addWidget(ui::horizontalDivider(m_totalsRow));
    m_subtotal = ui::plainLabel(QString(), m_totalsRow);
    m_subtotal->setObjectName(QStringLiteral("subtotal"));
    m_subtotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_subtotal->setWordWrap(true);
    m_subtotal->setFont(ui::sizedFont(m_subtotal->font(), 14.5, QFont::Bold));
    totals->addWidget(m_subtotal);
    // The footer lies outside the layout that refresh() empties, so these widgets are made once
    // and survive each rebuild.
    footerLayout()->addWidget(m_totalsRow);
    // Has to come last: it ends in updateTotals(), which uses the totals row and the subtotal
    // label made above.
    refresh();
}

void OrderItemsEditor::setCurrency(const QString& currency)
{
    // Only the money texts are written anew. The amounts are not converted, and changed() is not
    // emitted.
    m_currency = currency;
    updateTotals();
}

double OrderItemsEditor::subtotal(const QList<OrderItem>& items)
{
    double sum = 0.0;
    for (const OrderItem& item : items)
        sum += item.lineTotal();
    return sum;
}

void OrderItemsEditor::appendPicked(const PickedProduct& product)
{
    OrderItem line;
    line.productId = product.id;
    line.itemName = product.name;
    // A picked product starts as one piece at its own price, with no discount or tax.
    line.quantity = 1.0;
    line.unitPrice = product.price;
    line.discountAmount = 0.0;
    line.taxAmount = 0.0;
    m_items->append(line);
}

void OrderItemsEditor::buildCard(int index)
{
    const OrderItem& item = m_items->at(index);
    QHBoxLayout* top = nullptr;
    QGridLayout* grid = addCard(QStringLiteral("orderLine"), item.itemName, &top);
    QWidget* card = grid->parentWidget();
    // Left empty here; updateTotals() finds the label by its object name and fills it once the
    // cards are built.
    auto* total = ui::plainLabel(QString(), card);
    total->setObjectName(QStringLiteral("lineTotal"));
    total->setProperty("tone", QStringLiteral("accent"));
    total->setFont(ui::sizedFont(total->font(), 14, QFont::DemiBold));
    top->addWidget(total);
    top->addWidget(makeDeleteLineButton(card, [this, index] { removeLine(index); }));

    // This helper takes its surroundings by reference because it runs only during this call. The
    // edit handler inside it outlives the call, so it copies the index and the field instead of
    // keeping a reference to the line.
    const auto field = [&](int row, int col, const char* caption, double value, Field which, const char* objectName) {
        QLineEdit* edit = addLineField(card, grid, row, col, i18n::tr(QString::fromLatin1(caption)),
                                       numberFieldText(value), true, QString::fromLatin1(objectName));
        onUserEdit(edit, this, [this, index, which](const QString& text) { setField(index, which, text); });
    };
    field(1, 0, "rec.qty", item.quantity, quantity, "qtyField");
    field(1, 1, "rec.unitPrice", item.unitPrice, unitPrice, "unitPriceField");
    field(2, 0, "rec.discount", item.discountAmount, discount, "discountField");
    field(2, 1, "rec.tax", item.taxAmount, tax, "taxField");
}

void OrderItemsEditor::updateTotals()
{
    m_totalsRow->setVisible(!m_items->isEmpty());
    // The cards' total labels, in the order of the lines (cards are made in list order).
    const QList<QLabel*> lineTotals = findChildren<QLabel*>(QStringLiteral("lineTotal"));
    // Label i shows line i, and the loop stops at the shorter of the two lists.
    for (int i = 0; i < lineTotals.size() && i < m_items->size(); ++i)
        lineTotals[i]->setText(money(m_items->at(i).lineTotal(), m_currency));
    m_subtotal->setText(i18n::tr(QStringLiteral("rec.subtotal")) + QStringLiteral(": ")
                        + money(subtotal(*m_items), m_currency));
}

void OrderItemsEditor::setField(int index, int field, const QString& text)
{
    if (index < 0 || index >= m_items->size())
        return;
    // What does not read as a number counts as 0.
    const double value = parseNumberFieldText(text).value_or(0.0);
    // The non-const access detaches the list if its data is shared, so a copy held elsewhere keeps
    // its old values.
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
    // The totals are brought up to date before changed() goes out, so a listener finds the labels
    // matching the list.
    updateTotals();
    Q_EMIT changed();
}

}  // namespace orvo
