#pragma once
// The "Adjust stock" dialog, drawn from an AdjustStockState. It records the movement from inside
// and closes with true only once the server accepted it; a refusal keeps what was chosen and typed.
#include <QWidget>

class QLabel;

namespace orvo {

class AdjustStockState;
class BusyButton;

class AdjustStockView : public QWidget {
    Q_OBJECT
public:
    explicit AdjustStockView(AdjustStockState* state, QWidget* parent = nullptr);

private:
    void render();

    AdjustStockState* m_state;
    QLabel* m_quantityError;
    QLabel* m_costError;
    QLabel* m_error;
    BusyButton* m_save;
};

}  // namespace orvo
