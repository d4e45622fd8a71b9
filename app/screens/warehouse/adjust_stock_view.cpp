#include "screens/warehouse/adjust_stock_view.h"

#include "i18n/i18n.h"
#include "screens/warehouse/adjust_stock_state.h"
#include "screens/warehouse/dialog_parts.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/elided_combo_box.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

AdjustStockView::AdjustStockView(AdjustStockState* state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setObjectName(L("adjustStockForm"));
    state->setParent(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(6);
    column->addWidget(new DialogHeader(i18n::tr(L("act.adjustStock")), this));

    QComboBox* warehouseBox = warehouse::choiceBox(state->warehouseChoices(), false, this);
    warehouseBox->setObjectName(L("warehouse"));
    QComboBox* productBox = warehouse::choiceBox(state->productChoices(), false, this);
    productBox->setObjectName(L("product"));
    auto* typeBox = new ElidedComboBox(this);
    typeBox->setObjectName(L("movement_type"));
    typeBox->addItems(AdjustStockState::manualTypes());
    QLineEdit* quantity = warehouse::lineField(L("quantity"), state->quantity, this);
    quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    quantity->setMaximumWidth(140);
    QLineEdit* cost = warehouse::lineField(L("cost_price"), QString(), this);
    cost->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* notes = new QPlainTextEdit(this);
    notes->setObjectName(L("notes"));
    notes->setTabChangesFocus(true);
    notes->setFixedHeight(notes->fontMetrics().lineSpacing() * 2 + 18);

    warehouse::addField(column, i18n::tr(L("wh.warehouse")), warehouseBox);
    warehouse::addField(column, i18n::tr(L("wh.product")), productBox);
    auto* pair = new QHBoxLayout;
    pair->setSpacing(10);
    auto* typeColumn = new QVBoxLayout;
    typeColumn->setSpacing(6);
    warehouse::addField(typeColumn, i18n::tr(L("wh.movementType")), typeBox);
    typeColumn->addStretch();
    auto* quantityColumn = new QVBoxLayout;
    quantityColumn->setSpacing(6);
    m_quantityError = warehouse::addCheckedField(quantityColumn, i18n::tr(L("wh.quantity")), quantity);
    quantityColumn->addStretch();
    pair->addLayout(typeColumn, 1);
    pair->addLayout(quantityColumn);
    column->addLayout(pair);
    m_costError = warehouse::addCheckedField(column, i18n::tr(L("wh.costPrice")), cost);
    warehouse::addField(column, i18n::tr(L("wh.notes")), notes);
    m_error = warehouse::refusalLabel(L("error"), this);
    column->addWidget(m_error);
    m_save = warehouse::addDialogButtons(column, i18n::tr(L("common.save")), this).main;

    connect(warehouseBox, &QComboBox::activated, this, [this](int i) { m_state->warehouseIndex = i; });
    connect(productBox, &QComboBox::activated, this, [this](int i) { m_state->productIndex = i; });
    connect(typeBox, &QComboBox::activated, this, [this, typeBox](int i) { m_state->type = typeBox->itemText(i); });
    connect(quantity, &QLineEdit::textEdited, this, [this](const QString& t) { m_state->quantity = t; });
    connect(cost, &QLineEdit::textEdited, this, [this](const QString& t) { m_state->costPrice = t; });
    connect(notes, &QPlainTextEdit::textChanged, this, [this, notes] { m_state->notes = notes->toPlainText(); });
    connect(m_save, &QPushButton::clicked, this, [this] { warehouse::saveThenClose(this, m_state); });
    connect(state, &AdjustStockState::changed, this, &AdjustStockView::render);
    render();
    warehouseBox->setFocus();
}

void AdjustStockView::render()
{
    const QStringList& refused = m_state->refusedFields();
    warehouse::markRefused(m_quantityError, refused.contains(L("quantity")));
    warehouse::markRefused(m_costError, refused.contains(L("cost_price")));
    warehouse::showRefusal(m_error, m_state->error());
    m_save->setBusy(m_state->busy());
}

}  // namespace orvo
