#pragma once

// The lead source form: name and description. Saves from inside its dialog; a blank name keeps
// it open and sends nothing.

#include "screens/catalogue/reference_forms.h"
#include "widgets/views/saving_form_view.h"

class QLineEdit;
class QPlainTextEdit;

namespace orvo {

class RecordSaveState;

class LeadSourceFormDialog : public SavingFormView {
    Q_OBJECT
public:
    LeadSourceFormDialog(std::optional<QJsonObject> item, RecordSaveState* save, QWidget* parent = nullptr);

    const reference::LeadSourceForm& form() const { return m_form; }
    QLineEdit* nameEdit() const { return m_name; }

private:
    reference::LeadSourceForm m_form;
    QLineEdit* m_name;
    QPlainTextEdit* m_description;
};

// A description box of `lines` lines; Tab moves on.
QPlainTextEdit* referenceTextBox(const QString& text, int lines, const QString& objectName, QWidget* parent);

}  // namespace orvo
