#include "screens/warehouse/warehouse_form_view.h"

#include "i18n/i18n.h"
#include "screens/warehouse/dialog_parts.h"
#include "screens/warehouse/warehouse_form_state.h"
#include "widgets/views/busy_button.h"
#include "utils/spawn.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/modal_layer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

using warehouse::addField;

WarehouseFormView::WarehouseFormView(WarehouseFormState* state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setObjectName(L("warehouseForm"));
    state->setParent(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(6);
    column->addWidget(new DialogHeader(i18n::tr(state->isNew() ? L("act.newWarehouse") : L("common.edit")), this));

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
    m_desc->setTabChangesFocus(true);
    m_desc->setFixedHeight(m_desc->fontMetrics().lineSpacing() * 2 + 18);
    m_default = new QCheckBox(i18n::tr(L("wh.default")), this);
    m_default->setObjectName(L("isDefault"));
    m_active = new QCheckBox(i18n::tr(L("prod.active")), this);
    m_active->setObjectName(L("isActive"));
    addField(column, i18n::tr(L("common.name")) + L(" *"), m_name);
    addField(column, i18n::tr(L("wh.code")), m_code);
    addField(column, i18n::tr(L("wh.location")), m_location);
    addField(column, i18n::tr(L("wh.manager")), m_manager);
    addField(column, i18n::tr(L("common.description")), m_desc);
    column->addWidget(m_default);
    column->addWidget(m_active);

    m_error = warehouse::refusalLabel(L("error"), this);
    column->addWidget(m_error);
    m_save = warehouse::addDialogButtons(column, i18n::tr(L("common.save")), this).main;

    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& t) { m_state->name = t; });
    connect(m_code, &QLineEdit::textEdited, this, [this](const QString& t) { m_state->code = t; });
    connect(m_desc, &QPlainTextEdit::textChanged, this, [this] { m_state->description = m_desc->toPlainText(); });
    connect(m_location, &QComboBox::activated, this, [this](int i) { m_state->chooseLocation(i); });
    connect(m_manager, &QComboBox::activated, this, [this](int i) { m_state->chooseManager(i); });
    connect(m_default, &QCheckBox::toggled, this, [this](bool on) { m_state->isDefault = on; });
    connect(m_active, &QCheckBox::toggled, this, [this](bool on) { m_state->isActive = on; });
    connect(m_save, &QPushButton::clicked, this, &WarehouseFormView::onSave);
    connect(state, &WarehouseFormState::changed, this, &WarehouseFormView::render);

    const QSignalBlocker b1(m_name), b2(m_code), b3(m_desc), b4(m_default), b5(m_active);
    m_name->setText(state->name);
    m_code->setText(state->code);
    m_desc->setPlainText(state->description);
    m_default->setChecked(state->isDefault);
    m_active->setChecked(state->isActive);
    m_location->setCurrentIndex(state->locationIndex());
    m_manager->setCurrentIndex(state->managerIndex());
    render();
    m_name->setFocus();
}

void WarehouseFormView::render()
{
    warehouse::showRefusal(m_error, m_state->error());
    m_save->setBusy(m_state->busy());
}

void WarehouseFormView::onSave() { warehouse::saveThenClose(this, m_state); }

}  // namespace orvo
