/*
 * Builds a form whose widgets write each edit straight into the state, and whose two error labels
 * are the part read back from it later. The constructor creates the editors, places them in the
 * column supplied by the base class, then connects them. From then on data flows one way, from
 * widget to state, while the state's changed signal flows back through renderFields() to mark
 * refused numbers. Because the editors aren't refilled on that signal, text typed by the user
 * stays as it is when a save is refused.
 */
#include "screens/warehouse/adjust_stock_view.h"

#include "i18n/i18n.h"
#include "screens/warehouse/adjust_stock_state.h"
#include "screens/warehouse/warehouse_fields.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/views/code_pills.h"
#include "widgets/views/elided_combo_box.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

AdjustStockView::AdjustStockView(AdjustStockState* state, QWidget* parent)
    : SavingFormView(state, warehouse::formLook(i18n::tr(L("act.adjustStock"))), parent), m_state(state)
{
    setObjectName(L("adjustStockForm"));
    QVBoxLayout* column = fields();

    QComboBox* warehouseBox = warehouse::choiceBox(state->warehouseChoices(), false, this);
    warehouseBox->setObjectName(L("warehouse"));
    QComboBox* productBox = warehouse::choiceBox(state->productChoices(), false, this);
    productBox->setObjectName(L("product"));
    auto* typeBox = new ElidedComboBox(this);
    typeBox->setObjectName(L("movement_type"));
    typeBox->setElides(false);
    // Each entry shows a translated label and carries the raw type code as its item data. The
    // handler below stores that data, so the state gets the code whatever the language of the
    // interface.
    for (const QString& type : AdjustStockState::manualTypes())
        typeBox->addItem(codeLabel(CodeKind::MovementType, type), type);
    QLineEdit* quantity = warehouse::lineField(L("quantity"), state->quantity, this);
    quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    quantity->setMaximumWidth(140);
    QLineEdit* cost = warehouse::lineField(L("cost_price"), QString(), this);
    cost->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* notes = new QPlainTextEdit(this);
    notes->setObjectName(L("notes"));
    notes->setTabChangesFocus(true);
    // Room for two lines of text plus 18 pixels for frame and margins: with a line spacing of 16
    // the box is 50 pixels high.
    notes->setFixedHeight(notes->fontMetrics().lineSpacing() * 2 + 18);

    warehouse::addField(column, i18n::tr(L("wh.warehouse")), warehouseBox);
    warehouse::addField(column, i18n::tr(L("wh.product")), productBox);
    // The type and the quantity side by side; in a narrow window the quantity goes under the type,
    // whose words are never cut.
    auto* pairBox = new QWidget(this);
    auto* pair = new FlowLayout(pairBox, 10, 10);
    pair->setContentsMargins(0, 0, 0, 0);
    auto* typeField = new QWidget(pairBox);
    auto* typeColumn = new QVBoxLayout(typeField);
    typeColumn->setContentsMargins(0, 0, 0, 0);
    typeColumn->setSpacing(6);
    warehouse::addField(typeColumn, i18n::tr(L("wh.movementType")), typeBox);
    // The stretch takes up spare height below the field, so type and quantity stay aligned at the
    // top when one column is taller than the other.
    typeColumn->addStretch();
    auto* quantityField = new QWidget(pairBox);
    auto* quantityColumn = new QVBoxLayout(quantityField);
    quantityColumn->setContentsMargins(0, 0, 0, 0);
    quantityColumn->setSpacing(6);
    m_quantityError = warehouse::addCheckedField(quantityColumn, i18n::tr(L("wh.quantity")), quantity);
    quantityColumn->addStretch();
    pair->addWidget(typeField);
    pair->addWidget(quantityField);
    column->addWidget(pairBox);
    m_costError = warehouse::addCheckedField(column, i18n::tr(L("wh.costPrice")), cost);
    warehouse::addField(column, i18n::tr(L("wh.notes")), notes);

    // QComboBox emits activated for a choice made by the user and not for setCurrentIndex() in
    // code, so the state is written on real choices.
    connect(warehouseBox, &QComboBox::activated, this, [this](int i) { m_state->warehouseIndex = i; });
    connect(productBox, &QComboBox::activated, this, [this](int i) { m_state->productIndex = i; });
    connect(typeBox, &QComboBox::activated, this, [this, typeBox](int i) { m_state->type = typeBox->itemData(i).toString(); });
    connect(quantity, &QLineEdit::textEdited, this, [this](const QString& t) { m_state->quantity = t; });
    connect(cost, &QLineEdit::textEdited, this, [this](const QString& t) { m_state->costPrice = t; });
    // QPlainTextEdit has no textEdited signal, so this one also fires for changes made by code. It
    // carries no text either, which is why the handler captures the editor and reads it.
    connect(notes, &QPlainTextEdit::textChanged, this, [this, notes] { m_state->notes = notes->toPlainText(); });
    connect(state, &AdjustStockState::changed, this, &AdjustStockView::renderFields);
    // The signal reports later changes, so the labels are brought in line with the state once by
    // hand.
    renderFields();
    warehouseBox->setFocus();
}

// Runs on each change of the state and sets both labels every time, so a mark also goes away once
// its field is no longer listed. The keys must match the names the state puts into its refused
// list.
void AdjustStockView::renderFields()
{
    const QStringList& refused = m_state->refusedFields();
    warehouse::markRefused(m_quantityError, refused.contains(L("quantity")));
    warehouse::markRefused(m_costError, refused.contains(L("cost_price")));
}

}  // namespace orvo
