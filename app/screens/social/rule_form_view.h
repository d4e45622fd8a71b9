#pragma once
// The AI rule dialog, drawn from a RuleFormState: the name, the twelve template chips (a group of
// several variations asks which one first), the instructions and the active switch. Applying a
// template replaces both texts and selects its first placeholder, ready to be typed over.
#include "widgets/views/saving_form_view.h"

#include <QCoroTask>
#include <QList>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvo {

class RuleFormState;
struct RuleGroupDef;

class RuleFormView : public SavingFormView {
    Q_OBJECT
public:
    explicit RuleFormView(RuleFormState* state, QWidget* parent = nullptr);

    RuleFormState* state() const { return m_state; }
    QLineEdit* nameEdit() const { return m_name; }
    QPlainTextEdit* instructionsEdit() const { return m_instructions; }

    // A chip's press: the group's only variation at once, else the picker's choice.
    [[nodiscard]] QCoro::Task<> chooseTemplate(QString groupKey);

private:
    void renderChips();

    RuleFormState* m_state;
    QLineEdit* m_name;
    QPlainTextEdit* m_instructions;
    QList<QPushButton*> m_chips;
};

}  // namespace orvo
