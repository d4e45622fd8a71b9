/*
 * Keeps the list of reply rules and the rule form apart from their widgets, which hear of changes
 * through signals. A load gathers its answer in locals and moves it into the shared list once its
 * ticket still holds; a removal ends in that same load. The form is filled from a stored rule or
 * from a template variation, is checked on trimmed text, and turns its fields into a request body
 * at the moment of saving.
 */
#include "screens/social/account_rules.h"

#include "api/api_exception.h"
#include "api/call_failure.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/social/social_api.h"
#include "theme/theme.h"

#include <QJsonArray>

#include <exception>

#define L QStringLiteral

namespace orvo {

namespace social {

// Returns a pointer into the list that ruleGroups() keeps, so the caller must not delete it. An
// unknown key gives nullptr, which callers have to test.
const RuleGroupDef* ruleGroup(const QString& key)
{
    for (const RuleGroupDef& g : ruleGroups())
        if (g.key == key)
            return &g;
    return nullptr;
}

QColor ruleCategoryColour(const QString& groupKey)
{
    // T::accent() is read on each call rather than stored, so the colour must be asked for again
    // after a theme change.
    if (groupKey == L("send_reply") || groupKey == L("send_product"))
        return T::accent();
    if (groupKey == L("create_task") || groupKey == L("create_request") || groupKey == L("create_notification"))
        return QColor(kWarningRgb);
    if (groupKey == L("set_ai_summary"))
        return QColor(kSecondaryRgb);
    // The remaining groups land here, such as add_tag, and so does a key that no group has.
    return QColor(kSuccessRgb);
}

QString ruleChipLabel(const RuleGroupDef& group)
{
    // A single variation leaves nothing to count. create_task has three variations, so its chip
    // ends in " (3)".
    if (group.variations.size() < 2)
        return social::ruleGroupName(group);
    return social::ruleGroupName(group) + L(" (") + QString::number(group.variations.size()) + L(")");
}

std::optional<std::pair<int, int>> placeholderSelection(const QString& instructions)
{
    const int open = int(instructions.indexOf(QLatin1Char('[')));
    if (open < 0)
        return std::nullopt;
    // The search starts at the opening bracket, so a "]" earlier in the text is not taken for its
    // end.
    const int close = int(instructions.indexOf(QLatin1Char(']'), open));
    if (close < 0)
        return std::pair(open, 0);
    // The length covers both brackets, so typing replaces the whole placeholder. In "Say [text]
    // now" open is 4 and close is 9, which gives (4, 6).
    return std::pair(open, close + 1 - open);
}

}  // namespace social

RulesSheetState::RulesSheetState(qint64 accountId, QObject* parent) : QObject(parent), m_accountId(accountId) {}

QCoro::Task<> RulesSheetState::load()
{
    const LoadTicket ticket = m_loads.begin();
    m_loading = true;
    // The previous error goes at once while the previous rules stay, so the sheet still has its
    // list during a reload.
    m_error.reset();
    Q_EMIT changed();
    QList<QJsonObject> rows;
    std::optional<QString> failure;
    try {
        QCoro::Task<QJsonObject> call = social_api::rules(m_accountId);
        const QJsonObject answer = co_await std::move(call);
        rows = social_api::mapsOf(answer);
    } catch (const ApiException& e) {
        // Handlers are tried in order, so an ApiException gives its own error text before the
        // general handler can take it.
        failure = e.error();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // Tested before members are touched after the wait: a load whose ticket no longer holds must
    // not overwrite the state or end the loading mark.
    if (!ticket)
        co_return;
    m_error = failure;
    if (!failure)
        m_rules = std::move(rows);
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<> RulesSheetState::remove(qint64 ruleId)
{
    // The failure text leaves through message() and not through m_error, which belongs to load().
    QCoro::Task<> done = changeThenReload(m_loads.current(), social_api::deleteRule(ruleId), [this](const QString& text) { Q_EMIT message(text); }, [this] { return load(); });
    co_await std::move(done);
}

RuleFormState::RuleFormState(qint64 accountId, std::optional<QJsonObject> rule, QObject* parent)
    : SavingFormState(parent), m_accountId(accountId), m_rule(std::move(rule))
{
    if (m_rule) {
        name = asString(m_rule->value(L("name")));
        instructions = asString(m_rule->value(L("instructions")));
        active = asBool(m_rule->value(L("is_active")));
    }
    // Whitespace alone counts as empty, in line with body(), which sends both texts trimmed.
    setCheck([this] {
        if (name.trimmed().isEmpty() || instructions.trimmed().isEmpty()) {
            refuse(i18n::tr(L("mkt2.sa.ruleRequired")));
            return false;
        }
        return true;
    });
    // The id stays empty for a new rule. body() runs inside the call, so it takes the fields as
    // they are when saving.
    setSaveCall([this] {
        std::optional<qint64> id;
        if (m_rule)
            id = asInt(m_rule->value(L("id")));
        return social_api::saveRule(id, body());
    });
}

void RuleFormState::applyVariation(const RuleGroupDef& group, const RuleVariationDef& variation)
{
    m_selectedGroup = group.key;
    name = variation.ruleName;
    instructions = variation.instructions;
    // Sent last, because the positions refer to the untrimmed instructions just assigned and the
    // view needs those in place to select.
    Q_EMIT applied(social::placeholderSelection(instructions));
}

OrderedJsonObject RuleFormState::body() const
{
    OrderedJsonObject out;
    out.insert(L("social_account_id"), m_accountId);
    out.insert(L("name"), name.trimmed());
    // The form has no description field: an edited rule keeps its own, a new one has none.
    QJsonValue description(QJsonValue::Null);
    if (m_rule && !isAbsent(m_rule->value(L("description"))))
        description = m_rule->value(L("description"));
    out.insert(L("description"), description);
    out.insert(L("instructions"), instructions.trimmed());
    out.insert(L("is_active"), active);
    return out;
}

}  // namespace orvo
