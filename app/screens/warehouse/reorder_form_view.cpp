#include "screens/warehouse/reorder_form_view.h"

#include "i18n/i18n.h"
#include "screens/warehouse/dialog_parts.h"
#include "screens/warehouse/reorder_form_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/busy_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

using warehouse::lineField;

ReorderFormView::ReorderFormView(ReorderFormState* state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setObjectName(L("reorderForm"));
    state->setParent(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(6);
    column->addWidget(new DialogHeader(i18n::tr(L("wh.editReorder")), this));

    QLineEdit* level = lineField(L("reorder_level"), state->reorderLevel, this);
    level->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QLineEdit* quantity = lineField(L("reorder_quantity"), state->reorderQuantity, this);
    quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QLineEdit* bin = lineField(L("bin_location"), state->binLocation, this);
    QLineEdit* cost = lineField(L("cost_price"), state->costPrice, this);
    cost->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* notes = new QPlainTextEdit(state->notes, this);
    notes->setObjectName(L("notes"));
    notes->setTabChangesFocus(true);
    notes->setFixedHeight(notes->fontMetrics().lineSpacing() * 2 + 18);
    m_levelError = warehouse::addCheckedField(column, i18n::tr(L("wh.reorderLevel")), level);
    m_quantityError = warehouse::addCheckedField(column, i18n::tr(L("wh.reorderQty")), quantity);
    warehouse::addField(column, i18n::tr(L("wh.binLocation")), bin);
    m_costError = warehouse::addCheckedField(column, i18n::tr(L("wh.costPrice")), cost);
    warehouse::addField(column, i18n::tr(L("wh.notes")), notes);
    m_error = warehouse::refusalLabel(L("error"), this);
    column->addWidget(m_error);
    m_save = warehouse::addDialogButtons(column, i18n::tr(L("common.save")), this).main;

    connect(level, &QLineEdit::textEdited, this, [this](const QString& t) { m_state->reorderLevel = t; });
    connect(quantity, &QLineEdit::textEdited, this, [this](const QString& t) { m_state->reorderQuantity = t; });
    connect(bin, &QLineEdit::textEdited, this, [this](const QString& t) { m_state->binLocation = t; });
    connect(cost, &QLineEdit::textEdited, this, [this](const QString& t) { m_state->costPrice = t; });
    connect(notes, &QPlainTextEdit::textChanged, this, [this, notes] { m_state->notes = notes->toPlainText(); });
    connect(m_save, &QPushButton::clicked, this, &ReorderFormView::onSave);
    connect(state, &ReorderFormState::changed, this, &ReorderFormView::render);
    render();
    level->setFocus();
}

void ReorderFormView::render()
{
    const QStringList& refused = m_state->refusedFields();
    warehouse::markRefused(m_levelError, refused.contains(L("reorder_level")));
    warehouse::markRefused(m_quantityError, refused.contains(L("reorder_quantity")));
    warehouse::markRefused(m_costError, refused.contains(L("cost_price")));
    warehouse::showRefusal(m_error, m_state->error());
    m_save->setBusy(m_state->busy());
}

void ReorderFormView::onSave() { warehouse::saveThenClose(this, m_state); }

}  // namespace orvo
