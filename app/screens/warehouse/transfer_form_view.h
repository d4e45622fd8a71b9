#pragma once
// The "New transfer" dialog, drawn from a TransferFormState: source, destination, the item lines
// with "Add item", and the notes. It sends from inside and closes only once the server accepted
// the transfer; a refusal keeps the lines and notes.
#include "widgets/views/saving_form_view.h"

#include <QCoroTask>

class QVBoxLayout;

namespace orvo {

class TransferFormState;

class TransferFormView : public SavingFormView {
    Q_OBJECT
public:
    explicit TransferFormView(TransferFormState* state, QWidget* parent = nullptr);

    TransferFormState* state() const { return m_state; }
    // Opens the add-item dialog over this one (tests drive it directly).
    [[nodiscard]] QCoro::Task<> addItem();

private:
    void renderLines();

    TransferFormState* m_state;
    QVBoxLayout* m_lines;
    QWidget* m_linesHost;
};

}  // namespace orvo
