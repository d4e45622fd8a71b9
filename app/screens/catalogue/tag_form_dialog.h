#pragma once

// The tag form: name, description, colour (ColorPickerField) and, when editing, the active flag.
// Saves from inside its dialog.

#include "screens/catalogue/reference_dialog_frame.h"
#include "screens/catalogue/reference_forms.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace orvo {

class ColorPickerField;

class TagFormDialog : public ReferenceDialogFrame {
    Q_OBJECT
public:
    TagFormDialog(std::optional<QJsonObject> item, ReferenceSaveState* save, QWidget* parent = nullptr);

    const reference::TagForm& form() const { return m_form; }
    QWidget* initialFocus() const override;

protected:
    std::optional<QJsonObject> body() const override { return m_form.body(); }

private:
    reference::TagForm m_form;
    QLineEdit* m_name;
    QPlainTextEdit* m_description;
    ColorPickerField* m_color;
    QCheckBox* m_active = nullptr;
};

}  // namespace orvo
