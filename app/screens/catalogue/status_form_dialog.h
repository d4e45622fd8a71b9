#pragma once

// The contact status form: name, type, colour (its own chooser), sort order and the default
// flag. Saves from inside its dialog (ReferenceDialogFrame).

#include "screens/catalogue/reference_dialog_frame.h"
#include "screens/catalogue/reference_forms.h"

#include <QCoroTask>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace orvo {

class StatusColorBar;

class StatusFormDialog : public ReferenceDialogFrame {
    Q_OBJECT
public:
    StatusFormDialog(std::optional<QJsonObject> item, ReferenceSaveState* save, QWidget* parent = nullptr);

    const reference::StatusForm& form() const { return m_form; }
    QLineEdit* nameEdit() const { return m_name; }
    // Opens the colour chooser; a non-empty text it closes with becomes the colour.
    [[nodiscard]] QCoro::Task<> pickColor();

    QWidget* initialFocus() const override;

protected:
    std::optional<QJsonObject> body() const override { return m_form.body(); }

private:
    reference::StatusForm m_form;
    QLineEdit* m_name;
    QComboBox* m_type;
    StatusColorBar* m_color;
    QLineEdit* m_sort;
    QCheckBox* m_default;
};

}  // namespace orvo
