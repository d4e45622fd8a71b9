#pragma once
// The "New transfer" dialog, drawn from a TransferFormState: source, destination, the item lines
// with "Add item", and the notes. It sends from inside and closes with true only once the server
// accepted the transfer; a refusal keeps the lines and notes.
#include <QCoroTask>
#include <QWidget>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace orvo {

class BusyButton;
class TransferFormState;

class TransferFormView : public QWidget {
    Q_OBJECT
public:
    explicit TransferFormView(TransferFormState* state, QWidget* parent = nullptr);

    TransferFormState* state() const { return m_state; }
    // Opens the add-item dialog over this one (tests drive it directly).
    [[nodiscard]] QCoro::Task<> addItem();

private:
    void render();
    void renderLines();

    TransferFormState* m_state;
    QVBoxLayout* m_lines;
    QWidget* m_linesHost;
    QLabel* m_error;
    BusyButton* m_save;
};

}  // namespace orvo
