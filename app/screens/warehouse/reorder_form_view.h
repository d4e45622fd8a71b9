#pragma once
// The reorder editor dialog of a stock item, drawn from a ReorderFormState. It saves from inside
// and closes with true only once the server accepted the save; a refusal keeps what was typed.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace orvo {

class BusyButton;
class ReorderFormState;

class ReorderFormView : public QWidget {
    Q_OBJECT
public:
    explicit ReorderFormView(ReorderFormState* state, QWidget* parent = nullptr);

private:
    void render();
    void onSave();

    ReorderFormState* m_state;
    QLabel* m_levelError;
    QLabel* m_quantityError;
    QLabel* m_costError;
    QLabel* m_error;
    BusyButton* m_save;
};

}  // namespace orvo
