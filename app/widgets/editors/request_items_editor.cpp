/*
 * Writes the fields of a request line straight into the form's list. Each field has its own small
 * handler that finds its line by index and stores the value, with no totals to update and no
 * signal to send. Adding and removing lines runs through the base class, which rebuilds the cards
 * and so gives the handlers fresh indexes.
 */
#include "widgets/editors/request_items_editor.h"

#include "i18n/i18n.h"
#include "widgets/editors/line_item_fields.h"
#include "widgets/editors/line_items_header.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace orvo {

namespace {

// Keeps "not given" apart from a text: a field the user clears is stored as no value, not as an
// empty string. buildCard() turns no value back into an empty field.
std::optional<QString> textOrNull(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

}  // namespace

RequestItemsEditor::RequestItemsEditor(QList<RequestItem>* items, QWidget* parent)
    : LineItemsEditor(parent), m_items(items)
{
    setObjectName(QStringLiteral("requestItemsEditor"));
    // Called here and not in the base constructor, since only now do lineCount() and buildCard()
    // resolve to this class and m_items is set.
    refresh();
}

void RequestItemsEditor::appendPicked(const PickedProduct& product)
{
    RequestItem line;
    line.productId = product.id;
    line.itemName = product.name;
    line.quantity = 1.0;
    m_items->append(line);
}

void RequestItemsEditor::buildCard(int index)
{
    const RequestItem& item = m_items->at(index);
    QHBoxLayout* top = nullptr;
    QGridLayout* grid = addCard(QStringLiteral("requestLine"), item.itemName, &top);
    QWidget* card = grid->parentWidget();
    top->addWidget(makeDeleteLineButton(card, [this, index] { removeLine(index); }));

    QLineEdit* qty = addLineField(card, grid, 1, 0, i18n::tr(QStringLiteral("rec.qty")), numberFieldText(item.quantity),
                                  true, QStringLiteral("qtyField"));
    // A cleared field stores 1, the quantity of a newly picked line, but stays empty on screen;
    // the next rebuild shows the stored "1".
    onUserEdit(qty, this, [this, index](const QString& text) {
        // What does not read as a number counts as 1; the line is written silently.
        if (index < m_items->size())
            (*m_items)[index].quantity = parseNumberFieldText(text).value_or(1.0);
    });
    QLineEdit* unit = addLineField(card, grid, 1, 1, i18n::tr(QStringLiteral("rec.unit")), item.unit.value_or(QString()),
                                   false, QStringLiteral("unitField"));
    onUserEdit(unit, this, [this, index](const QString& text) {
        if (index < m_items->size())
            (*m_items)[index].unit = textOrNull(text);
    });
    // Spans both grid columns, below quantity and unit.
    QLineEdit* special = addLineField(card, grid, 2, 0, i18n::tr(QStringLiteral("rec.special")),
                                      item.specialRequirements.value_or(QString()), false,
                                      QStringLiteral("specialField"), 2);
    onUserEdit(special, this, [this, index](const QString& text) {
        if (index < m_items->size())
            (*m_items)[index].specialRequirements = textOrNull(text);
    });
}

}  // namespace orvo
