#pragma once

// The form of one PBX AI rule: the template catalogue (a picked template replaces the name and the
// instructions), the name, the account it applies to (or all), the instructions and "Active". It
// saves from inside its dialog; a blank name or instructions are refused in the snack bar and
// nothing is sent.

#include "utils/ordered_json.h"
#include "widgets/views/saving_form_view.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace orvo {

class RuleTemplateCatalog;

// One entry of the account choice: its text and the account id (none: all accounts).
struct PbxRuleAccountChoice {
    QString text;
    std::optional<qint64> accountId;
};

// The entries for `accounts`: "— For all accounts —" first, then each account; a stored account
// that is not listed gets its "#<id>" entry last, so the choice shown is the one saved.
QList<PbxRuleAccountChoice> pbxRuleAccountChoices(const QList<QJsonObject>& accounts, std::optional<qint64> stored);

// The rule body: trimmed name and instructions, the account, "is_active", and the rule's own
// "description" (null for a new rule).
OrderedJsonObject pbxRuleBody(const std::optional<QJsonObject>& rule, const QString& name, const QString& instructions,
                              std::optional<qint64> accountId, bool isActive);

class PbxRuleFormSheet : public SavingFormView {
    Q_OBJECT
public:
    // `rule` is the edited rule (none for a new one); `accounts` are offered in the account choice.
    PbxRuleFormSheet(std::optional<QJsonObject> rule, QList<QJsonObject> accounts, QWidget* parent = nullptr);

    OrderedJsonObject body() const;
    QLineEdit* nameEdit() const { return m_name; }
    QComboBox* accountChoice() const { return m_account; }
    QPlainTextEdit* instructionsEdit() const { return m_instructions; }
    QCheckBox* activeBox() const { return m_active; }
    RuleTemplateCatalog* catalog() const { return m_catalog; }

private:
    std::optional<QJsonObject> m_rule;
    RuleTemplateCatalog* m_catalog;
    QLineEdit* m_name;
    QComboBox* m_account;
    QPlainTextEdit* m_instructions;
    QCheckBox* m_active;
};

}  // namespace orvo
