/*
 * Builds the form for one AI rule and turns its widgets into the JSON that is saved. The
 * constructor gives the save state a check and a save call, and both read the widgets when they
 * run, so the latest edits count. The edited rule stays in m_rule for what the widgets do not
 * hold: its id, which is absent for a new rule, and its description. Picking a template only
 * overwrites the name and instructions fields.
 */
#include "screens/telephony/pbx_rule_form.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/telephony/pbx_accounts_api.h"
#include "screens/telephony/pbx_accounts_state.h"
#include "screens/telephony/pbx_rule_groups.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/editors/rule_template_catalog.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/saving_form_state.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kMinLines = 3;
constexpr int kMaxLines = 8;

SavingFormOptions formLook(bool isEdit)
{
    SavingFormOptions look;
    look.title = i18n::tr(isEdit ? L("pbx.editRule") : L("pbx.newRule"));
    look.refusal = RefusalPlace::snackBar;
    look.buttons.mainName = L("ruleSave");
    look.buttons.cancelName = L("ruleCancel");
    return look;
}

}  // namespace

QList<PbxRuleAccountChoice> pbxRuleAccountChoices(const QList<QJsonObject>& accounts, std::optional<qint64> stored)
{
    QList<PbxRuleAccountChoice> choices{{i18n::tr(L("pbx.allAccounts")), std::nullopt}};
    // A rule without a stored account counts as listed, since the first entry already stands for
    // it. This also protects `*stored` in the loop: with nothing stored, `listed` is true from the
    // start and `||` never reads the empty optional.
    bool listed = !stored.has_value();
    for (const QJsonObject& account : accounts) {
        const qint64 id = asInt(account.value(L("id")));
        choices.append({pbxAccountLabel(account), id});
        listed = listed || id == *stored;
    }
    // With accounts 3 and 5 and a stored 7, the entries are all accounts, 3, 5 and "#7". Without
    // the last one the form would show another choice, and saving would change the rule's account.
    if (!listed)
        choices.append({L("#") + QString::number(*stored), stored});
    return choices;
}

OrderedJsonObject pbxRuleBody(const std::optional<QJsonObject>& rule, const QString& name, const QString& instructions,
                              std::optional<qint64> accountId, bool isActive)
{
    OrderedJsonObject body;
    // "pbx_account_id" is written as an explicit null for all accounts, not left out, so an edit
    // can also take a rule back from one account to all.
    body.insert(L("name"), name.trimmed())
        .insert(L("instructions"), instructions.trimmed())
        .insert(L("pbx_account_id"), accountId ? QJsonValue(*accountId) : QJsonValue(QJsonValue::Null))
        .insert(L("is_active"), isActive)
        // An edit keeps the description the rule has; this form does not show it.
        .insert(L("description"), rule && !isAbsent(rule->value(L("description"))) ? rule->value(L("description"))
                                                                                    : QJsonValue(QJsonValue::Null));
    return body;
}

// The base class is initialised before m_rule, so formLook() reads `rule` before it is moved. The
// body below must use m_rule, not `rule`.
PbxRuleFormSheet::PbxRuleFormSheet(std::optional<QJsonObject> rule, QList<QJsonObject> accounts, QWidget* parent)
    : SavingFormView(new SavingFormState, formLook(rule.has_value()), parent), m_rule(std::move(rule))
{
    setObjectName(L("pbxRuleForm"));
    SavingFormState* save = saveState();
    // This check, the save call and the catalogue's callback use widgets that are created further
    // down, so none of them may run before the constructor has finished.
    save->setCheck([this, save] {
        if (!m_name->text().trimmed().isEmpty() && !m_instructions->toPlainText().trimmed().isEmpty())
            return true;
        save->refuse(i18n::tr(L("pbx.ruleFieldsRequired")));
        return false;
    });
    save->setSaveCall([this] {
        const std::optional<qint64> id = m_rule ? std::optional<qint64>(asInt(m_rule->value(L("id")))) : std::nullopt;
        return pbx_api::saveRule(id, body());
    });

    m_catalog = new RuleTemplateCatalog(pbxRuleActionGroups, [this](const RuleTemplateVariation& picked) {
        m_name->setText(picked.ruleName);
        m_instructions->setPlainText(picked.instructions);
    }, this);
    fields()->addWidget(m_catalog);

    m_name = dialogLineEdit(m_rule ? asString(m_rule->value(L("name"))) : QString(), L("ruleName"), this);
    m_name->setPlaceholderText(i18n::tr(L("pbx.ruleNamePlaceholder")));
    fields()->addWidget(wrappingCaptionedField(i18n::tr(L("common.name")) + L(" *"), m_name, this));

    auto* accountBox = new ElidedComboBox(this);
    accountBox->setElides(false);
    m_account = accountBox;
    m_account->setObjectName(L("ruleAccount"));
    const std::optional<qint64> stored = m_rule ? asIntOrNull(m_rule->value(L("pbx_account_id"))) : std::nullopt;
    for (const PbxRuleAccountChoice& choice : pbxRuleAccountChoices(accounts, stored)) {
        // An invalid QVariant stands for all accounts; body() relies on this when it tests
        // isValid() to tell that entry from a real id.
        m_account->addItem(choice.text, choice.accountId ? QVariant(*choice.accountId) : QVariant());
        // Two empty optionals compare equal, so a new rule or one for all accounts selects the
        // first entry.
        if (choice.accountId == stored)
            m_account->setCurrentIndex(m_account->count() - 1);
    }
    fields()->addWidget(wrappingCaptionedField(i18n::tr(L("pbx.specificAccount")), m_account, this));

    m_instructions = new QPlainTextEdit(m_rule ? asString(m_rule->value(L("instructions"))) : QString(), this);
    m_instructions->setObjectName(L("ruleInstructions"));
    // Tab moves on to the next field instead of typing a tab character, so the keyboard can leave
    // the editor.
    m_instructions->setTabChangesFocus(true);
    m_instructions->setPlaceholderText(i18n::tr(L("pbx.instructionsPlaceholder")));
    const int line = m_instructions->fontMetrics().lineSpacing();
    // At a line spacing of 16 pixels the editor is at least 3 * 16 + 18 = 66 and at most 8 * 16 +
    // 18 = 146 pixels high.
    m_instructions->setMinimumHeight(line * kMinLines + 18);
    m_instructions->setMaximumHeight(line * kMaxLines + 18);
    fields()->addWidget(wrappingCaptionedField(i18n::tr(L("pbx.instructions")) + L(" *"), m_instructions, this));

    // A new rule starts out active.
    m_active = dialogCheck(i18n::tr(L("rule.active")), m_rule ? asBool(m_rule->value(L("is_active"))) : true,
                           L("ruleActive"), this);
    fields()->addWidget(m_active);
    keepButtonsLast();
    m_name->setFocus();
}

OrderedJsonObject PbxRuleFormSheet::body() const
{
    const QVariant account = m_account->currentData();
    const std::optional<qint64> accountId = account.isValid() ? std::optional<qint64>(account.toLongLong()) : std::nullopt;
    return pbxRuleBody(m_rule, m_name->text(), m_instructions->toPlainText(), accountId, m_active->isChecked());
}

}  // namespace orvo
