#pragma once
// The "Add item" dialog over the transfer form: a product and a quantity. Add appends the line
// to the form and closes; a quantity that is empty or no number is refused at its field and the
// dialog stays.
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace orvo {

class TransferFormState;

class AddTransferItemView : public QWidget {
    Q_OBJECT
public:
    explicit AddTransferItemView(TransferFormState* form, QWidget* parent = nullptr);

private:
    void onAdd();

    TransferFormState* m_form;
    QComboBox* m_product;
    QLineEdit* m_quantity;
    QLabel* m_quantityError;
};

}  // namespace orvo
