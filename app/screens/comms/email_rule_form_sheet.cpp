/*
 * Builds the fields for one mailbox rule and plugs them into SavingFormView by giving its save
 * state a check and a save call. The check looks at the current fields and refuses blank ones; the
 * save call collects the fields through entry() and passes them, with the rule being edited, to
 * EmailRulesState::save. An existing rule fills the fields and sets the title, and without one the
 * form starts blank and active. The rules state is only watched through a QPointer, so a save
 * after its end fails instead of touching it.
 */
#include "screens/comms/email_rule_form_sheet.h"

#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/comms/email_rule_groups.h"
#include "utils/spawn.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/editors/rule_template_catalog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

SavingFormOptions formLook(bool isEdit)
{
    SavingFormOptions look;
    look.title = i18n::tr(isEdit ? L("emailAcc.editRule") : L("emailAcc.newRule"));
    look.refusal = RefusalPlace::snackBar;
    look.buttons.mainName = L("ruleSave");
    look.buttons.cancelName = L("ruleCancel");
    return look;
}

QWidget* captioned(const QString& key, QWidget* field, QWidget* parent)
{
    QWidget* box = captionedField(i18n::tr(key), field, parent);
    // Lets a long translated caption wrap instead of forcing the form wider.
    if (auto* caption = box->findChild<QLabel*>())
        caption->setWordWrap(true);
    return box;
}

// Being a coroutine, it delivers the exception for a vanished state through the task, where the
// awaiting code meets it like any other failed call. The parameters are taken by value because the
// task can outlive the call that made it.
[[nodiscard]] QCoro::Task<QJsonObject> saveThrough(QPointer<EmailRulesState> rules, std::optional<QJsonObject> rule,
                                                  EmailRuleEntry entry)
{
    if (!rules)
        throw ApiException(ApiFailure::cancelled, i18n::tr(L("common.error")));
    QCoro::Task<QJsonObject> call = rules->save(std::move(rule), std::move(entry));
    co_return co_await std::move(call);
}

}  // namespace

EmailRuleFormSheet::EmailRuleFormSheet(EmailRulesState* rules, std::optional<QJsonObject> rule, QWidget* parent)
    : SavingFormView(new SavingFormState, formLook(rule.has_value()), parent), m_rules(rules)
{
    setObjectName(L("emailRuleForm"));
    // Both lambdas use fields that are created further down, so neither may run before the
    // constructor is through. entry() is called at the time of the save, so later edits count.
    saveState()->setCheck([this] { return mayCheck(); });
    saveState()->setSaveCall([this, rule] { return saveThrough(m_rules, rule, entry()); });

    // A pick overwrites whatever was typed in both fields and leaves "Active" as it is.
    m_catalog = new RuleTemplateCatalog(emailRuleActionGroups, [this](const RuleTemplateVariation& picked) {
        m_name->setText(picked.ruleName);
        m_instructions->setPlainText(picked.instructions);
    }, this);
    fields()->addWidget(m_catalog);

    m_name = dialogLineEdit(rule ? asString(rule->value(L("name"))) : QString(), L("ruleName"), this);
    m_name->setPlaceholderText(i18n::tr(L("emailAcc.ruleNameHint")));
    fields()->addWidget(captioned(L("emailAcc.fieldName"), m_name, this));

    m_instructions = new QPlainTextEdit(rule ? asString(rule->value(L("instructions"))) : QString(), this);
    m_instructions->setObjectName(L("ruleInstructions"));
    // Tab moves on to the next field instead of typing a tab character.
    m_instructions->setTabChangesFocus(true);
    m_instructions->setPlaceholderText(i18n::tr(L("emailAcc.instructionsHint")));
    // Keeps the box between four and eight lines high, plus 18 pixels: with a line spacing of 16
    // that is 82 to 146 pixels.
    const int line = m_instructions->fontMetrics().lineSpacing();
    m_instructions->setMinimumHeight(line * 4 + 18);
    m_instructions->setMaximumHeight(line * 8 + 18);
    fields()->addWidget(captioned(L("emailAcc.instructions"), m_instructions, this));

    m_active = dialogCheck(i18n::tr(L("rule.active")), rule ? asBool(rule->value(L("is_active"))) : true,
                           L("ruleActive"), this);
    fields()->addWidget(m_active);
    keepButtonsLast();
    m_name->setFocus();
}

EmailRuleEntry EmailRuleFormSheet::entry() const
{
    // The texts go out as typed, outer blanks included; trimming is used only by mayCheck() to
    // judge them.
    return {m_name->text(), m_instructions->toPlainText(), m_active->isChecked()};
}

bool EmailRuleFormSheet::mayCheck()
{
    if (!m_name->text().trimmed().isEmpty() && !m_instructions->toPlainText().trimmed().isEmpty())
        return true;
    AlertOptions options;
    options.title = i18n::tr(L("common.error"));
    options.type = ConfirmType::error;
    // The alert is started and not awaited, because the check has to answer at once.
    spawn(showAppAlert(this, i18n::tr(L("emailAcc.ruleRequired")), options));
    return false;
}

}  // namespace orvo
