#pragma once
// The body of the warehouse form dialog, drawn from a WarehouseFormState. It saves from inside
// and closes its dialog with true only once the server accepted the save.
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace orvo {

class BusyButton;
class WarehouseFormState;

class WarehouseFormView : public QWidget {
    Q_OBJECT
public:
    WarehouseFormView(WarehouseFormState* state, QWidget* parent = nullptr);

private:
    void render();
    void onSave();

    WarehouseFormState* m_state;
    QLineEdit* m_name;
    QLineEdit* m_code;
    QComboBox* m_location;
    QComboBox* m_manager;
    QPlainTextEdit* m_desc;
    QCheckBox* m_default;
    QCheckBox* m_active;
    QLabel* m_error;
    BusyButton* m_save;
};

}  // namespace orvo
