#include "screens/comms/email_rules_state.h"

#include "api/api_exception.h"
#include "api/call_failure.h"
#include "models/json_readers.h"
#include "screens/comms/email_accounts_api.h"

#define L QStringLiteral

namespace orvo {

EmailRulesState::EmailRulesState(qint64 accountId, bool canManage, QObject* parent)
    : QObject(parent), m_accountId(accountId), m_canManage(canManage)
{
}

OrderedJsonObject EmailRulesState::ruleBody(const std::optional<QJsonObject>& rule, const EmailRuleEntry& entry) const
{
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
    const LoadTicket ticket = m_loads.begin();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    std::optional<QList<QJsonObject>> rows;
    std::optional<QString> failure;
    try {
        QCoro::Task<std::optional<QList<QJsonObject>>> call = email_accounts_api::rules(m_accountId);
        rows = co_await std::move(call);
    } catch (const ApiException& e) {
        failure = e.error();
    }
    if (!ticket)
        co_return;
    m_error = failure;
    if (rows)
        m_rules = std::move(*rows);
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<QJsonObject> EmailRulesState::save(std::optional<QJsonObject> rule, EmailRuleEntry entry)
{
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
