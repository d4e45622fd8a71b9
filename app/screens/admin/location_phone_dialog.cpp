/*
 * Collects one phone and hands it to the location form's state. The constructor builds the fields
 * once; after that, each press of the confirm button runs add(), which asks the state to take the
 * phone and either closes the dialog or shows a refusal under the number. The dialog keeps no list
 * itself.
 */
#include "screens/admin/location_phone_dialog.h"

#include "i18n/i18n.h"
#include "screens/admin/location_form_state.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/code_pills.h"
#include "widgets/views/dialog_form_parts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

LocationPhoneDialog::LocationPhoneDialog(LocationFormState* form, QWidget* parent) : QWidget(parent), m_form(form)
{
    setObjectName(L("locationPhoneDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    column->addWidget(new DialogHeader(i18n::tr(L("loc.addPhone")), this));
    m_type = new QComboBox(this);
    m_type->setObjectName(L("phoneType"));
    // The code is stored as the item's data beside the translated label. add() reads only the
    // data, so the phone's type does not depend on the language shown.
    for (const QString& code : locations::phoneTypes())
        m_type->addItem(codeLabel(CodeKind::PhoneType, code), code);
    // The box is sized for 6 characters rather than its longest label, so a long translation does
    // not widen the dialog.
    m_type->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_type->setMinimumContentsLength(6);
    column->addWidget(captionedField(i18n::tr(L("loc.type")), m_type, this));
    m_number = dialogLineEdit(QString(), L("phoneNumber"), this);
    m_number->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    column->addWidget(captionedField(i18n::tr(L("locations.phones")), m_number, this));
    m_numberError = refusalLine(L("phoneNumberError"), this);
    column->addWidget(m_numberError);
    m_extension = dialogLineEdit(QString(), L("phoneExtension"), this);
    column->addWidget(captionedField(i18n::tr(L("loc.extension")), m_extension, this));
    DialogButtonsOptions buttons;
    buttons.mainText = i18n::tr(L("common.add"));
    buttons.mainName = L("addPhoneConfirm");
    BusyButton* confirm = addDialogButtons(column, this, buttons).main;
    connect(confirm, &QPushButton::clicked, this, &LocationPhoneDialog::add);
    // The refusal goes away at the first edit by the user; textEdited does not fire for setText().
    connect(m_number, &QLineEdit::textEdited, this, [this] { showRefusal(m_numberError, QString()); });
    setMinimumWidth(280);
}

void LocationPhoneDialog::add()
{
    if (!m_form || !m_form->addPhone(m_number->text(), m_type->currentData().toString(), m_extension->text())) {
        showRefusal(m_numberError, i18n::tr(L("common.required")));
        m_number->setFocus();
        return;
    }
    closeDialogWith(this, true);
}

}  // namespace orvo
