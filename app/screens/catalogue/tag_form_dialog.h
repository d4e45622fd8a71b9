#pragma once

// The tag form: name, description, colour (ColorPickerField) and, when editing, the active flag.
// Saves from inside its dialog.

#include "screens/catalogue/reference_forms.h"
#include "widgets/views/saving_form_view.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace orvo {

class RecordSaveState;

class ColorPickerField;

class TagFormDialog : public SavingFormView {
    Q_OBJECT
public:
    TagFormDialog(std::optional<QJsonObject> item, RecordSaveState* save, QWidget* parent = nullptr);

    const reference::TagForm& form() const { return m_form; }

private:
    reference::TagForm m_form;
    QLineEdit* m_name;
    QPlainTextEdit* m_description;
    ColorPickerField* m_color;
    QCheckBox* m_active = nullptr;
};

}  // namespace orvo
