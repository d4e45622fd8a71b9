/*
 * Edits a tag through m_form, which is read from the item, kept current by the widgets' signals
 * and turned into the request body when the save asks for it. A new tag and an edited one share
 * this code and differ in the title and the active box.
 */
#include "screens/catalogue/tag_form_dialog.h"

#include "i18n/i18n.h"
#include "screens/catalogue/lead_source_form_dialog.h"
#include "screens/catalogue/reference_list_view.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/editors/color_picker_field.h"
#include "widgets/views/saving_form_state.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

TagFormDialog::TagFormDialog(std::optional<QJsonObject> item, RecordSaveState* save, QWidget* parent)
    : SavingFormView(save, referenceFormLook(i18n::tr(item ? L("tag.edit") : L("tag.new"))), parent),
      m_form(reference::TagForm::read(item))
{
    setObjectName(L("tagForm"));
    save->setBody([this] { return m_form.body(); });
    m_name = dialogLineEdit(m_form.name, L("tagName"), this);
    fields()->addWidget(captionedField(i18n::tr(L("common.name")) + L(" *"), m_name, this));
    m_description = referenceTextBox(m_form.description, 2, L("tagDescription"), this);
    fields()->addWidget(captionedField(i18n::tr(L("common.description")), m_description, this));
    m_color = new ColorPickerField(m_form.color, reference::tagPalette(), this);
    fields()->addWidget(captionedField(i18n::tr(L("tag.color")), m_color, this));
    // For a new tag no box is made and m_active stays null, so any later use of it needs a null
    // check. m_form.isActive then keeps the value read() gave it.
    if (!m_form.isNew) {
        m_active = dialogCheck(i18n::tr(L("prod.active")), m_form.isActive, L("tagActive"), this);
        fields()->addWidget(m_active);
        connect(m_active, &QCheckBox::toggled, this, [this](bool on) { m_form.isActive = on; });
    }
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& t) { m_form.name = t; });
    // QPlainTextEdit's signal carries no text, unlike QLineEdit's, so the handler reads it from
    // the widget.
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] { m_form.description = m_description->toPlainText(); });
    connect(m_color, &ColorPickerField::changed, this, [this](const QString& colour) {
        // The colour is stored for the save and also handed back to the field, so that record and
        // field agree.
        m_form.color = colour;
        m_color->setColor(colour);
    });
}

}  // namespace orvo
