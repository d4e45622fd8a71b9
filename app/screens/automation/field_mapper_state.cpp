/*
 * Holds the choices made for a condition's fields and carries them through to a saved rule. The
 * host feeds in the rule and the available fields; each of these inputs drops the choices that no
 * longer fit it and invalidates the answer generation, so a save still waiting for its
 * confirmation is abandoned. A choice is stored only when it differs from the field itself, which
 * lets an empty selection mean "unchanged". Saving rewrites the text, asks, sends, and then takes
 * the sent text as the new condition.
 */
#include "screens/automation/field_mapper_state.h"

#include "i18n/automation_table.h"
#include "screens/automation/automation_api.h"

#include <QSet>

#include <algorithm>

namespace orvo {

namespace {

// Put before the kind to form a header's value; choose() refuses any value that starts with it.
const QString kHeaderPrefix = QStringLiteral("__group_");

void appendGroup(QList<AutFieldOption>& options, const QString& kind, const QString& title,
                 const QList<AutFieldDescriptor>& descriptors)
{
    // Returns before the header is added, so a title never stands over nothing.
    if (descriptors.isEmpty())
        return;
    options.append({kHeaderPrefix + kind, title, true});
    for (const AutFieldDescriptor& d : descriptors)
        options.append({d.optionValue(), d.populated ? d.label : d.label + QStringLiteral(" ⚠"), false});
}

}  // namespace

QList<AutFieldOption> autFieldOptions(const AutAvailableFields& fields)
{
    QList<AutFieldOption> options;
    appendGroup(options, QStringLiteral("column"), i18n::auto2::tr2(QStringLiteral("a2.fmColumns")), fields.columns);
    appendGroup(options, QStringLiteral("custom"), i18n::auto2::tr2(QStringLiteral("a2.fmCustom")), fields.custom);
    return options;
}

AutFieldMapperState::AutFieldMapperState(QObject* parent) : QObject(parent) {}

void AutFieldMapperState::setRule(qint64 automationId, const QString& conditionSql)
{
    if (automationId == m_automationId && conditionSql == m_conditionSql)
        return;
    // Another rule starts with no choices, even if it reads the same fields. The same rule with
    // new text keeps them, and rebuildRefs then removes those whose field is gone.
    if (automationId != m_automationId)
        m_selection.clear();
    m_automationId = automationId;
    m_conditionSql = conditionSql;
    rebuildRefs();
    Q_EMIT changed();
}

void AutFieldMapperState::rebuildRefs()
{
    m_refs = autParseConditionFields(m_conditionSql);
    QSet<QString> keys;
    for (const AutFieldRef& ref : m_refs)
        keys.insert(ref.selectionKey());
    m_selection.removeIf([&keys](const auto& entry) { return !keys.contains(entry.key()); });
    // A save asked for over the old text must not go out over the new one.
    m_answers.invalidate();
}

void AutFieldMapperState::setFields(const AutAvailableFields& fields)
{
    // Receiving the same list again does not disturb a confirmation that is open.
    if (fields == m_fields)
        return;
    m_fields = fields;
    QSet<QString> offered;
    for (const AutFieldOption& option : autFieldOptions(m_fields)) {
        if (!option.isHeader)
            offered.insert(option.value);
    }
    m_selection.removeIf([&offered](const auto& entry) { return !offered.contains(entry.value()); });
    m_answers.invalidate();
    Q_EMIT changed();
}

void AutFieldMapperState::setCanEdit(bool canEdit)
{
    if (canEdit == m_canEdit)
        return;
    m_canEdit = canEdit;
    Q_EMIT changed();
}

void AutFieldMapperState::choose(const QString& selectionKey, const QString& value)
{
    if (!m_canEdit || value.startsWith(kHeaderPrefix))
        return;
    // Only fields found in the current text can be pointed elsewhere, so a late click from an
    // older panel stores nothing.
    const bool known = std::any_of(m_refs.cbegin(), m_refs.cend(),
                                   [&selectionKey](const AutFieldRef& ref) { return ref.selectionKey() == selectionKey; });
    if (!known)
        return;
    // Choosing the field itself removes the entry: after "custom:birthday" was pointed to
    // "column:created_at", picking "custom:birthday" again makes isChanged() false. This works
    // even when that field is not among the offered ones.
    if (value == selectionKey) {
        m_selection.remove(selectionKey);
    } else {
        // options() builds a new list at each call, so it is kept here for both iterators to
        // belong to one list.
        const QList<AutFieldOption> offered = options();
        const bool isOption = std::any_of(offered.cbegin(), offered.cend(),
                                          [&value](const AutFieldOption& option) { return option.value == value; });
        if (!isOption)
            return;
        m_selection.insert(selectionKey, value);
    }
    Q_EMIT changed();
}

bool AutFieldMapperState::isChanged() const { return !m_selection.isEmpty(); }

std::optional<QString> AutFieldMapperState::rewriteSql() const
{
    return autRewriteCondition(m_conditionSql, m_selection, m_fields);
}

QCoro::Task<> AutFieldMapperState::save()
{
    if (!m_canEdit || m_saving)
        co_return;
    const std::optional<QString> next = rewriteSql();
    if (!next) {
        Q_EMIT message(i18n::auto2::tr2(QStringLiteral("a2.fmNoChange")));
        co_return;
    }
    if (!m_confirm)
        co_return;
    // Taken before the question is asked, so that a change of rule or fields during the dialog can
    // be noticed afterwards.
    const LoadTicket ticket = m_answers.current();
    const QString newSql = *next;
    QCoro::Task<bool> asking = m_confirm(newSql);
    const bool confirmed = co_await std::move(asking);
    // A new condition or new fields arrived while the dialog was open: what was confirmed no
    // longer fits the rule, and the panel already shows the new references.
    if (!confirmed || !ticket.isLatest())
        co_return;

    m_saving = true;
    Q_EMIT changed();
    // Copied because setRule may change the member while the request is under way.
    const qint64 id = m_automationId;
    QCoro::Task<automation_api::SaveOutcome> call = automation_api::attempt(automation_api::saveCondition(id, newSql));
    const automation_api::SaveOutcome outcome = co_await std::move(call);
    // The object may have been destroyed during the request, so no member is touched before this
    // check.
    if (!ticket.ownerAlive())
        co_return;
    m_saving = false;
    // The choices stay as they were, so the user can try again without picking the fields anew.
    if (outcome.failure) {
        Q_EMIT changed();
        Q_EMIT message(*outcome.failure);
        co_return;
    }
    // The server now holds the new text: the references are those of that text from here on,
    // whether or not the host reloads the rule (unless a newer rule arrived meanwhile).
    if (ticket.isLatest()) {
        // rebuildRefs parses this member, so it is set first. Choices for fields that were
        // replaced then have no reference left and disappear.
        m_conditionSql = newSql;
        rebuildRefs();
    }
    Q_EMIT changed();
    Q_EMIT message(i18n::auto2::tr2(QStringLiteral("a2.fmSaved")));
    Q_EMIT saved();
}

}  // namespace orvo
