#pragma once
// The location form dialog, drawn from a LocationFormState: the name (refused at its field when
// blank), the type, the address, the coordinates, the description, the working list of phones
// with "Add phone", and the two flags. It saves from inside and closes only once every call of
// its save went through.
#include "widgets/views/saving_form_view.h"

#include <QCoroTask>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace orvo {

class FlowGuard;

class LocationFormState;

class LocationFormView : public SavingFormView {
    Q_OBJECT
public:
    explicit LocationFormView(LocationFormState* state, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_name; }
    // Opens the phone dialog over the form; a phone added there shows at once.
    [[nodiscard]] QCoro::Task<> addPhone();

private:
    QLineEdit* textField(QString* value, const QString& name);
    void addPair(const QString& leftCaption, QWidget* left, const QString& rightCaption, QWidget* right);
    void renderPhones();
    void renderBusy();

    LocationFormState* m_state;
    // The phone dialog is open once at a time.
    FlowGuard* m_flows;
    QLineEdit* m_name;
    QLabel* m_nameError;
    QPushButton* m_addPhone;
    QWidget* m_phonesHost;
    QVBoxLayout* m_phoneRows;
};

}  // namespace orvo
