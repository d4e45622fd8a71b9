/*
 * Builds the form's widgets and ties them to a WarehouseFormState in both directions. Edits are
 * written to the state as they happen, and the widgets are filled from the state once, at the end
 * of the constructor. Nothing here listens for later changes of the state, so values set on it
 * afterwards don't reach the widgets.
 */
#include "screens/warehouse/warehouse_form_view.h"

#include "i18n/i18n.h"
#include "screens/warehouse/warehouse_fields.h"
#include "screens/warehouse/warehouse_form_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

using warehouse::addField;

WarehouseFormView::WarehouseFormView(WarehouseFormState* state, QWidget* parent)
    : SavingFormView(state, warehouse::formLook(i18n::tr(state->isNew() ? L("act.newWarehouse") : L("act.editWarehouse"))), parent),
      m_state(state)
{
    setObjectName(L("warehouseForm"));
    QVBoxLayout* column = fields();

    m_name = new QLineEdit(this);
    m_name->setObjectName(L("name"));
    m_code = new QLineEdit(this);
    m_code->setObjectName(L("code"));
    m_location = warehouse::choiceBox(state->locationChoices(), true, this);
    m_location->setObjectName(L("location"));
    m_manager = warehouse::choiceBox(state->managerChoices(), true, this);
    m_manager->setObjectName(L("manager"));
    m_desc = new QPlainTextEdit(this);
    m_desc->setObjectName(L("description"));
    // Tab moves on to the next field instead of typing a tab character.
    m_desc->setTabChangesFocus(true);
    // Two text lines plus 18 pixels: a line spacing of 16 gives a height of 50.
    m_desc->setFixedHeight(m_desc->fontMetrics().lineSpacing() * 2 + 18);
    m_default = new QCheckBox(i18n::tr(L("wh.default")), this);
    m_default->setObjectName(L("isDefault"));
    m_active = new QCheckBox(i18n::tr(L("prod.active")), this);
    m_active->setObjectName(L("isActive"));
    // The star marks the one field without which the state gives no body.
    addField(column, i18n::tr(L("common.name")) + L(" *"), m_name);
    addField(column, i18n::tr(L("wh.code")), m_code);
    addField(column, i18n::tr(L("wh.location")), m_location);
    addField(column, i18n::tr(L("wh.manager")), m_manager);
    addField(column, i18n::tr(L("common.description")), m_desc);
    column->addWidget(m_default);
    column->addWidget(m_active);

    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& t) { m_state->name = t; });
    connect(m_code, &QLineEdit::textEdited, this, [this](const QString& t) { m_state->code = t; });
    connect(m_desc, &QPlainTextEdit::textChanged, this, [this] { m_state->description = m_desc->toPlainText(); });
    // activated reports only the user's own choice. A stored id without a matching choice shows
    // entry 0, and a signal that also fired on setCurrentIndex would clear that id just by opening
    // the form.
    connect(m_location, &QComboBox::activated, this, [this](int i) { m_state->chooseLocation(i); });
    connect(m_manager, &QComboBox::activated, this, [this](int i) { m_state->chooseManager(i); });
    connect(m_default, &QCheckBox::toggled, this, [this](bool on) { m_state->isDefault = on; });
    connect(m_active, &QCheckBox::toggled, this, [this](bool on) { m_state->isActive = on; });

    // Filling these widgets would otherwise fire textChanged and toggled and write straight back
    // into the state. The blockers last until the constructor returns; the drop-downs need none,
    // since setCurrentIndex doesn't emit activated.
    const QSignalBlocker b1(m_name), b2(m_code), b3(m_desc), b4(m_default), b5(m_active);
    m_name->setText(state->name);
    m_code->setText(state->code);
    m_desc->setPlainText(state->description);
    m_default->setChecked(state->isDefault);
    m_active->setChecked(state->isActive);
    m_location->setCurrentIndex(state->locationIndex());
    m_manager->setCurrentIndex(state->managerIndex());
    m_name->setFocus();
}

}  // namespace orvo
