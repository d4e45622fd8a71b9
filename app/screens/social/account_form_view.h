#pragma once
// The channel account form dialog, drawn from an AccountFormState: the platform (fixed for a
// stored account), the owner, the platform's setup instructions in a box that opens and closes,
// the profile fields, the credential and additional fields (a spinner while the stored ones are
// read), the AI reply switch with its prompt, and the lead and active switches.
#include "widgets/views/saving_form_view.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace orvo {

class AccountFormState;
class ExpandableCard;

class AccountFormView : public SavingFormView {
    Q_OBJECT
public:
    explicit AccountFormView(AccountFormState* state, QWidget* parent = nullptr);

    AccountFormState* state() const { return m_state; }
    // The first field: the platform list of a new account, the owner list of a stored one.
    QWidget* firstField() const;

private:
    QLineEdit* profileField(QString* value, const QString& name);
    void renderPlatform();
    void renderFields();

    AccountFormState* m_state;
    QComboBox* m_platform;
    QComboBox* m_owner;
    ExpandableCard* m_instructions;
    QWidget* m_profile;
    QWidget* m_fieldsHost;
    QVBoxLayout* m_fieldRows;
    QPlainTextEdit* m_prompt;
    QWidget* m_promptBox;
};

}  // namespace orvo
