/*
 * Fills the editors from the state once, then copies every user edit back into it. The constructor
 * sets the initial texts before connecting the signals, so filling the form doesn't count as
 * editing. When the state reports a change, renderFields() updates the three error labels and
 * leaves the editors alone, which keeps the typed text and the cursor in place.
 */
#include "screens/warehouse/reorder_form_view.h"

#include "i18n/i18n.h"
#include "screens/warehouse/reorder_form_state.h"
#include "screens/warehouse/warehouse_fields.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

using warehouse::lineField;

ReorderFormView::ReorderFormView(ReorderFormState* state, QWidget* parent)
    : SavingFormView(state, warehouse::formLook(i18n::tr(L("wh.editReorder"))), parent), m_state(state)
{
    setObjectName(L("reorderForm"));
    QVBoxLayout* column = fields();

    QLineEdit* level = lineField(L("reorder_level"), state->reorderLevel, this);
    level->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QLineEdit* quantity = lineField(L("reorder_quantity"), state->reorderQuantity, this);
    quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QLineEdit* bin = lineField(L("bin_location"), state->binLocation, this);
    QLineEdit* cost = lineField(L("cost_price"), state->costPrice, this);
    cost->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The stored notes go in through the constructor, ahead of the textChanged connection below.
    auto* notes = new QPlainTextEdit(state->notes, this);
    notes->setObjectName(L("notes"));
    notes->setTabChangesFocus(true);
    notes->setFixedHeight(notes->fontMetrics().lineSpacing() * 2 + 18);
    // The three numeric fields get a label for a refusal, kept as a member for renderFields().
    // Location and notes accept any text, so they are added without one.
    m_levelError = warehouse::addCheckedField(column, i18n::tr(L("wh.reorderLevel")), level);
    m_quantityError = warehouse::addCheckedField(column, i18n::tr(L("wh.reorderQty")), quantity);
    warehouse::addField(column, i18n::tr(L("wh.binLocation")), bin);
    m_costError = warehouse::addCheckedField(column, i18n::tr(L("wh.costPrice")), cost);
    warehouse::addField(column, i18n::tr(L("wh.notes")), notes);

    // textEdited reports typing and not setText(), so text set by code wouldn't reach the state
    // through these handlers.
    connect(level, &QLineEdit::textEdited, this, [this](const QString& t) { m_state->reorderLevel = t; });
    connect(quantity, &QLineEdit::textEdited, this, [this](const QString& t) { m_state->reorderQuantity = t; });
    connect(bin, &QLineEdit::textEdited, this, [this](const QString& t) { m_state->binLocation = t; });
    connect(cost, &QLineEdit::textEdited, this, [this](const QString& t) { m_state->costPrice = t; });
    connect(notes, &QPlainTextEdit::textChanged, this, [this, notes] { m_state->notes = notes->toPlainText(); });
    connect(state, &ReorderFormState::changed, this, &ReorderFormView::renderFields);
    // Sets the labels for the state as it is now, since the connection above covers later changes
    // only.
    renderFields();
    level->setFocus();
}

// Each label is set on every call, whether refused or not, so correcting one of two bad fields
// clears that mark and keeps the other. The three keys are those ReorderFormState::invalidFields()
// reports.
void ReorderFormView::renderFields()
{
    const QStringList& refused = m_state->refusedFields();
    warehouse::markRefused(m_levelError, refused.contains(L("reorder_level")));
    warehouse::markRefused(m_quantityError, refused.contains(L("reorder_quantity")));
    warehouse::markRefused(m_costError, refused.contains(L("cost_price")));
}

}  // namespace orvo
