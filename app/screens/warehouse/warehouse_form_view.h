#pragma once
// The warehouse form dialog, drawn from a WarehouseFormState. It saves from inside and closes
// its dialog only once the server accepted the save.
#include "widgets/views/saving_form_view.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace orvo {

class WarehouseFormState;

class WarehouseFormView : public SavingFormView {
    Q_OBJECT
public:
    WarehouseFormView(WarehouseFormState* state, QWidget* parent = nullptr);

private:
    WarehouseFormState* m_state;
    QLineEdit* m_name;
    QLineEdit* m_code;
    QComboBox* m_location;
    QComboBox* m_manager;
    QPlainTextEdit* m_desc;
    QCheckBox* m_default;
    QCheckBox* m_active;
};

}  // namespace orvo
