#pragma once
// The AI reply rules of one channel account without widgets: the rule templates as data (twelve
// groups, sixteen variations; Armenian in every interface language, the server's AI reads them),
// the sheet's list with its loading and failure, and the rule form with its checks, its template
// choice and its body.
#include "utils/load_guard.h"
#include "utils/ordered_json.h"
#include "widgets/views/saving_form_state.h"

#include <QColor>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

struct RuleVariationDef {
    QString key;
    QString title;
    QString subtitle;
    QString ruleName;
    QString instructions;
};

struct RuleGroupDef {
    QString key;
    QString icon;  // a Material Icons glyph
    QString name;
    QString description;
    QList<RuleVariationDef> variations;
};

namespace social {

const QList<RuleGroupDef>& ruleGroups();
// What a group does, in the interface's language (its instructions stay as they are written).
QString ruleGroupName(const RuleGroupDef& group);
const RuleGroupDef* ruleGroup(const QString& key);
// The group's category colour (the accent read now for the reply groups).
QColor ruleCategoryColour(const QString& groupKey);
// The chip's label: the name, with " (n)" for a group of two or more variations.
QString ruleChipLabel(const RuleGroupDef& group);
// The part of `instructions` to select once a template is applied: the first placeholder in
// square brackets (start, length); a length of 0 puts the cursor at the start (a "[" never
// closed); nothing without a "[".
std::optional<std::pair<int, int>> placeholderSelection(const QString& instructions);

}  // namespace social

class RulesSheetState : public QObject {
    Q_OBJECT
public:
    explicit RulesSheetState(qint64 accountId, QObject* parent = nullptr);

    qint64 accountId() const { return m_accountId; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    const QList<QJsonObject>& rules() const { return m_rules; }

    [[nodiscard]] QCoro::Task<> load();
    // DELETE of the rule, then a reload; a failure is a message and the list stays.
    [[nodiscard]] QCoro::Task<> remove(qint64 ruleId);

Q_SIGNALS:
    void changed();
    void message(const QString& text);

private:
    qint64 m_accountId;
    bool m_loading = true;
    std::optional<QString> m_error;
    QList<QJsonObject> m_rules;
    LoadGuard m_loads{this};
};

class RuleFormState : public SavingFormState {
    Q_OBJECT
public:
    // `rule` is the stored rule, nothing for a new one.
    RuleFormState(qint64 accountId, std::optional<QJsonObject> rule, QObject* parent = nullptr);

    bool isEdit() const { return m_rule.has_value(); }
    QString name;
    QString instructions;
    bool active = true;
    const QString& selectedGroup() const { return m_selectedGroup; }

    // Puts the variation's name and instructions in place of whatever was typed and marks its
    // group; applied() tells the view what to select.
    void applyVariation(const RuleGroupDef& group, const RuleVariationDef& variation);

    OrderedJsonObject body() const;

Q_SIGNALS:
    void applied(std::optional<std::pair<int, int>> selection);

private:
    qint64 m_accountId;
    std::optional<QJsonObject> m_rule;
    QString m_selectedGroup;
};

}  // namespace orvo
