#pragma once

// The lead source form: name and description. Saves from inside its dialog; a blank name keeps
// it open and sends nothing.

#include "screens/catalogue/reference_dialog_frame.h"
#include "screens/catalogue/reference_forms.h"

class QLineEdit;
class QPlainTextEdit;

namespace orvo {

class LeadSourceFormDialog : public ReferenceDialogFrame {
    Q_OBJECT
public:
    LeadSourceFormDialog(std::optional<QJsonObject> item, ReferenceSaveState* save, QWidget* parent = nullptr);

    const reference::LeadSourceForm& form() const { return m_form; }
    QLineEdit* nameEdit() const { return m_name; }

    QWidget* initialFocus() const override;

protected:
    std::optional<QJsonObject> body() const override { return m_form.body(); }

private:
    reference::LeadSourceForm m_form;
    QLineEdit* m_name;
    QPlainTextEdit* m_description;
};

// A description box of `lines` lines; Tab moves on.
QPlainTextEdit* referenceTextBox(const QString& text, int lines, const QString& objectName, QWidget* parent);

}  // namespace orvo
