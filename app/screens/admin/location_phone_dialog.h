#pragma once
// The "Add phone" dialog over the location form: a type, a number and an extension. Add appends
// the phone to the form's working list and closes; an empty number is refused at its field and
// the dialog stays as it is.
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace orvo {

class LocationFormState;

class LocationPhoneDialog : public QWidget {
    Q_OBJECT
public:
    explicit LocationPhoneDialog(LocationFormState* form, QWidget* parent = nullptr);

    QComboBox* typeBox() const { return m_type; }

private:
    void add();

    QPointer<LocationFormState> m_form;
    QComboBox* m_type;
    QLineEdit* m_number;
    QLineEdit* m_extension;
    QLabel* m_numberError;
};

}  // namespace orvo
