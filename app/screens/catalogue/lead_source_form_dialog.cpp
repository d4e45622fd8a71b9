/*
 * Lays out the name and description of a lead source on a SavingFormView and copies each edit into
 * m_form, from which the body to save is made. The description box comes from referenceTextBox(),
 * a free function that other forms can use too.
 */
#include "screens/catalogue/lead_source_form_dialog.h"

#include "i18n/i18n.h"
#include "screens/catalogue/reference_list_view.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/views/saving_form_state.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

QPlainTextEdit* referenceTextBox(const QString& text, int lines, const QString& objectName, QWidget* parent)
{
    auto* box = new QPlainTextEdit(text, parent);
    box->setObjectName(objectName);
    box->setTabChangesFocus(true);
    // The height is fixed, so longer text scrolls: 3 lines with a spacing of 16 give 3 * 16 + 18 =
    // 66.
    box->setFixedHeight(box->fontMetrics().lineSpacing() * lines + 18);
    return box;
}

LeadSourceFormDialog::LeadSourceFormDialog(std::optional<QJsonObject> item, RecordSaveState* save, QWidget* parent)
    : SavingFormView(save, referenceFormLook(i18n::tr(item ? L("contacts.editLeadSource") : L("contacts.newLeadSource"))), parent),
      m_form(reference::LeadSourceForm::read(item))
{
    setObjectName(L("leadSourceForm"));
    // Called at save time, so it sees m_form with the latest edits.
    save->setBody([this] { return m_form.body(); });
    m_name = dialogLineEdit(m_form.name, L("sourceName"), this);
    fields()->addWidget(captionedField(i18n::tr(L("common.name")), m_name, this));
    m_description = referenceTextBox(m_form.description, 3, L("sourceDescription"), this);
    fields()->addWidget(captionedField(i18n::tr(L("common.description")), m_description, this));
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& t) { m_form.name = t; });
    connect(m_description, &QPlainTextEdit::textChanged, this,
            [this] { m_form.description = m_description->toPlainText(); });
}

}  // namespace orvo
