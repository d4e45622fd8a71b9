#pragma once

// The AI rules of one mailbox: the rules of the last load in the server's order, the load's
// state, and the rules' writes. An update sends the rule's stored description unchanged (a new
// rule has none), so editing a rule here never wipes what another client wrote there.

#include "screens/comms/mailbox_list_load.h"
#include "utils/load_guard.h"
#include "utils/ordered_json.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

// What the rule form gives back.
struct EmailRuleEntry {
    QString name;
    QString instructions;
    bool isActive = true;
};

class EmailRulesState : public QObject {
    Q_OBJECT
public:
    EmailRulesState(qint64 accountId, bool canManage, QObject* parent = nullptr);

    qint64 accountId() const { return m_accountId; }
    bool canManage() const { return m_canManage; }
    const QList<QJsonObject>& rules() const { return m_rules.rows; }
    bool loading() const { return m_rules.loading; }
    const std::optional<QString>& error() const { return m_rules.error; }

    // The body of a save: the mailbox and the description first, then the form's entries.
    OrderedJsonObject ruleBody(const std::optional<QJsonObject>& rule, const EmailRuleEntry& entry) const;

    [[nodiscard]] QCoro::Task<> load();
    // POST for a new rule, PUT for `rule`; ApiException when refused (the form stays open).
    [[nodiscard]] QCoro::Task<QJsonObject> save(std::optional<QJsonObject> rule, EmailRuleEntry entry);
    // Deletes the rule of `id`, then reloads; a failure goes to message().
    [[nodiscard]] QCoro::Task<> remove(qint64 id);

Q_SIGNALS:
    void changed();
    void message(const QString& text);

private:
    qint64 m_accountId;
    bool m_canManage;
    MailboxList m_rules;
    LoadGuard m_loads{this};
};

}  // namespace orvo
