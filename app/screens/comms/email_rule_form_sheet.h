#pragma once

// The form of one AI rule of a mailbox: the template catalogue (a picked template replaces the
// name and the instructions), the name, the instructions and "Active". It saves from inside its
// dialog; a blank name or instructions are refused with an alert and nothing is sent.

#include "screens/comms/email_rules_state.h"
#include "widgets/views/saving_form_view.h"

#include <QJsonObject>
#include <QPointer>

#include <optional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace orvo {

class RuleTemplateCatalog;

class EmailRuleFormSheet : public SavingFormView {
    Q_OBJECT
public:
    // `rule` is the edited rule (none for a new one); the save goes through `rules`.
    EmailRuleFormSheet(EmailRulesState* rules, std::optional<QJsonObject> rule, QWidget* parent = nullptr);

    EmailRuleEntry entry() const;
    QLineEdit* nameEdit() const { return m_name; }
    QPlainTextEdit* instructionsEdit() const { return m_instructions; }
    QCheckBox* activeBox() const { return m_active; }
    RuleTemplateCatalog* catalog() const { return m_catalog; }

private:
    bool mayCheck();

    QPointer<EmailRulesState> m_rules;
    QLineEdit* m_name;
    QPlainTextEdit* m_instructions;
    QCheckBox* m_active;
    RuleTemplateCatalog* m_catalog;
};

}  // namespace orvo
