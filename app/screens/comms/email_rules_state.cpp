/*
 * Reads, writes and deletes one mailbox's rules through email_accounts_api. load() fills m_rules
 * and emits changed(), and remove() goes through load() again after its delete. save() just hands
 * back the server's answer, so m_rules stays as it was until the next load().
 */
#include "screens/comms/email_rules_state.h"

#include "api/api_exception.h"
#include "api/call_failure.h"
#include "models/json_readers.h"
#include "screens/comms/email_accounts_api.h"
#include "screens/comms/mailbox_list_load.h"

#define L QStringLiteral

namespace orvo {

EmailRulesState::EmailRulesState(qint64 accountId, bool canManage, QObject* parent)
    : QObject(parent), m_accountId(accountId), m_canManage(canManage)
{
}

OrderedJsonObject EmailRulesState::ruleBody(const std::optional<QJsonObject>& rule, const EmailRuleEntry& entry) const
{
    // QJsonObject::value gives Undefined for a missing key, while a default QJsonValue is Null. A
    // new rule and a stored one without the key therefore both send null.
    const QJsonValue stored = rule ? rule->value(L("description")) : QJsonValue();
    OrderedJsonObject body;
    body.insert(L("email_account_id"), m_accountId)
        .insert(L("description"), stored.isUndefined() ? QJsonValue(QJsonValue::Null) : stored)
        .insert(L("name"), entry.name.trimmed())
        .insert(L("instructions"), entry.instructions.trimmed())
        .insert(L("is_active"), entry.isActive);
    return body;
}

QCoro::Task<> EmailRulesState::load()
{
    // The request's closure takes its own copy of the id, so it does not reach through this.
    const qint64 accountId = m_accountId;
    QCoro::Task<> load = loadMailboxList(&m_loads, &m_rules, [accountId] { return email_accounts_api::rules(accountId); },
                                         [this] { Q_EMIT changed(); });
    co_await std::move(load);
}

QCoro::Task<QJsonObject> EmailRulesState::save(std::optional<QJsonObject> rule, EmailRuleEntry entry)
{
    // Stays empty without a rule, which makes the call a create.
    std::optional<qint64> id;
    if (rule)
        id = asInt(rule->value(L("id")));
    OrderedJsonObject body = ruleBody(rule, entry);
    QCoro::Task<QJsonObject> call = email_accounts_api::saveRule(id, std::move(body));
    co_return co_await std::move(call);
}

QCoro::Task<> EmailRulesState::remove(qint64 id)
{
    QCoro::Task<> done = changeThenReload(
        m_loads.current(), email_accounts_api::deleteRule(id), [this](const QString& text) { Q_EMIT message(text); }, [this] { return load(); });
    co_await std::move(done);
}

}  // namespace orvo
