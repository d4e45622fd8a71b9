#pragma once

// The contact status form: name, type, colour (its own chooser), sort order and the default
// flag. Saves from inside its dialog.

#include "screens/catalogue/reference_forms.h"
#include "widgets/views/saving_form_view.h"

#include <QCoroTask>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace orvo {

class RecordSaveState;

class StatusColorBar;

class StatusFormDialog : public SavingFormView {
    Q_OBJECT
public:
    StatusFormDialog(std::optional<QJsonObject> item, RecordSaveState* save, QWidget* parent = nullptr);

    const reference::StatusForm& form() const { return m_form; }
    QLineEdit* nameEdit() const { return m_name; }
    // Opens the colour chooser; a non-empty text it closes with becomes the colour.
    [[nodiscard]] QCoro::Task<> pickColor();


private:
    reference::StatusForm m_form;
    QLineEdit* m_name;
    QComboBox* m_type;
    StatusColorBar* m_color;
    QLineEdit* m_sort;
    QCheckBox* m_default;
};

}  // namespace orvo
