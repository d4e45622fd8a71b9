#pragma once
// The "Adjust stock" dialog, drawn from an AdjustStockState. It records the movement from inside
// and closes only once the server accepted it; a refusal keeps what was chosen and typed.
#include "widgets/views/saving_form_view.h"

class QLabel;

namespace orvo {

class AdjustStockState;

class AdjustStockView : public SavingFormView {
    Q_OBJECT
public:
    explicit AdjustStockView(AdjustStockState* state, QWidget* parent = nullptr);

private:
    void renderFields();

    AdjustStockState* m_state;
    QLabel* m_quantityError;
    QLabel* m_costError;
};

}  // namespace orvo
