#pragma once
// The reorder editor dialog of a stock item, drawn from a ReorderFormState. It saves from inside
// and closes only once the server accepted the save; a refusal keeps what was typed.
#include "widgets/views/saving_form_view.h"

class QLabel;

namespace orvo {

class ReorderFormState;

class ReorderFormView : public SavingFormView {
    Q_OBJECT
public:
    explicit ReorderFormView(ReorderFormState* state, QWidget* parent = nullptr);

private:
    void renderFields();

    ReorderFormState* m_state;
    QLabel* m_levelError;
    QLabel* m_quantityError;
    QLabel* m_costError;
};

}  // namespace orvo
