#pragma once

// The state of the condition field mapper: the fields a rule's condition depends on, the field
// chosen for each, and the save that rewrites the condition with the server's SQL for the chosen
// fields. The detail sheet owns it and hands it the rule and the available fields;
// AutFieldMapper draws it.

#include "screens/automation/answer_guard.h"
#include "screens/automation/automation_record.h"
#include "screens/automation/condition_fields.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace orvo {

// One entry of a field drop-down: a group header (never chosen) or a field.
struct AutFieldOption {
    QString value;  // "kind:key"; headers "__group_column" and "__group_custom"
    QString label;
    bool isHeader = false;
};

// The base fields, then the custom fields, each group under its header; a field that holds no
// data is marked " ⚠". An empty group is left out.
QList<AutFieldOption> autFieldOptions(const AutAvailableFields& fields);

class AutFieldMapperState : public QObject {
    Q_OBJECT
public:
    // Asks the user to confirm the new condition text; true only for a confirmation.
    using ConfirmFn = std::function<QCoro::Task<bool>(QString newSql)>;

    explicit AutFieldMapperState(QObject* parent = nullptr);

    // The rule the panel maps. A different condition rebuilds the references from the new text;
    // a reference that is still there keeps its choice.
    void setRule(qint64 automationId, const QString& conditionSql);
    // The available fields. A choice whose field is no longer offered goes back to unchanged.
    void setFields(const AutAvailableFields& fields);
    void setCanEdit(bool canEdit);
    // How the save asks for a confirmation; without one nothing is ever sent.
    void setConfirm(ConfirmFn confirm) { m_confirm = std::move(confirm); }

    qint64 automationId() const { return m_automationId; }
    const QString& conditionSql() const { return m_conditionSql; }
    const AutAvailableFields& fields() const { return m_fields; }
    bool canEdit() const { return m_canEdit; }
    bool isSaving() const { return m_saving; }

    const QList<AutFieldRef>& refs() const { return m_refs; }
    QList<AutFieldOption> options() const { return autFieldOptions(m_fields); }
    // The descriptor of a kind and key in the available fields; null when there is none.
    const AutFieldDescriptor* meta(const QString& kind, const QString& key) const { return m_fields.find(kind, key); }

    // The option value chosen for a reference (its own selection key while unchanged).
    QString choiceOf(const QString& selectionKey) const { return m_selection.value(selectionKey, selectionKey); }
    // Stores a choice; a group header, an unknown reference or a read-only panel change nothing.
    void choose(const QString& selectionKey, const QString& value);

    // Some reference is pointed to another field.
    bool isChanged() const;
    bool canSave() const { return m_canEdit && !m_saving && isChanged(); }
    // The condition with the chosen fields put in; nothing when no reference would change.
    std::optional<QString> rewriteSql() const;

    // The save button: rewrites, asks for the confirmation, sends, and reports through message().
    // Never throws.
    [[nodiscard]] QCoro::Task<> save();

Q_SIGNALS:
    // Anything the panel shows changed.
    void changed();
    // A short note for the user ("Nothing changed", "Filter updated", a refusal's text).
    void message(const QString& text);
    // The server holds the new condition; the host reloads the rule.
    void saved();

private:
    void rebuildRefs();

    qint64 m_automationId = 0;
    QString m_conditionSql;
    AutAvailableFields m_fields;
    bool m_canEdit = false;
    bool m_saving = false;
    QList<AutFieldRef> m_refs;
    QHash<QString, QString> m_selection;  // only references pointed elsewhere
    ConfirmFn m_confirm;
    AnswerGeneration m_answers;
};

}  // namespace orvo
