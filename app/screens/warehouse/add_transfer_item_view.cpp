/*
 * Shows the dialog that adds one line to a transfer and leaves the checking to the form state. Add
 * passes the chosen index and the quantity as typed to addLine(), whose answer decides both
 * whether the quantity is marked as refused and whether the dialog closes.
 */
#include "screens/warehouse/add_transfer_item_view.h"

#include "i18n/i18n.h"
#include "screens/warehouse/transfer_form_state.h"
#include "screens/warehouse/warehouse_fields.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/dialog_form_parts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

AddTransferItemView::AddTransferItemView(TransferFormState* form, QWidget* parent) : QWidget(parent), m_form(form)
{
    setObjectName(L("addTransferItem"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(6);
    column->addWidget(new DialogHeader(i18n::tr(L("wh.addItem")), this));
    // onAdd() hands the box's current index back to the form, so the entries must stay in the
    // order of productChoices().
    m_product = warehouse::choiceBox(form->productChoices(), false, this);
    m_product->setObjectName(L("product"));
    m_quantity = warehouse::lineField(L("quantity"), L("1"), this);
    m_quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    warehouse::addField(column, i18n::tr(L("wh.product")), m_product);
    m_quantityError = warehouse::addCheckedField(column, i18n::tr(L("wh.quantity")), m_quantity);
    DialogButtonsOptions buttons;
    buttons.mainText = i18n::tr(L("common.add"));
    buttons.mainName = L("add");
    BusyButton* add = addDialogButtons(column, this, buttons).main;
    connect(add, &QPushButton::clicked, this, &AddTransferItemView::onAdd);
    m_product->setFocus();
}

void AddTransferItemView::onAdd()
{
    const bool added = m_form && m_form->addLine(m_product->currentIndex(), m_quantity->text());
    // This runs after a success too, with false, so the mark always matches the latest attempt.
    warehouse::markRefused(m_quantityError, !added);
    if (added)
        closeDialogWith(this, true);
}

}  // namespace orvo
