/*
 * Holds the accounts and rules the page draws, and turns server records into the labels, pills and
 * addresses shown there. A load sends both list calls together and then replaces both lists, or
 * keeps the old ones and sets an error; changed() tells the page either way. Removals pass their
 * call and load() to one shared helper, and texts for the user leave through message().
 */
#include "screens/telephony/pbx_accounts_state.h"

#include "api/api_client.h"
#include "api/call_failure.h"
#include "api/list_answer.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/telephony/pbx_accounts_api.h"
#include "widgets/views/code_pills.h"

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kShownSecretTail = 4;

}  // namespace

// pbxProviderPill() reads this list by position, so viva has to stay at 0, ucom at 1 and generic
// at 2; add new providers at the end.
const QList<PbxProviderDef>& pbxProviders()
{
    static const QList<PbxProviderDef> providers{
        {L("viva"), L("VIVA Armenia")}, {L("ucom"), L("Ucom")}, {L("generic"), L("Generic / Asterisk webhook")}};
    return providers;
}

QString pbxAccountLabel(const QJsonObject& account)
{
    const QJsonValue label = account.value(L("account_label"));
    return isAbsent(label) ? L("—") : asString(label);
}

PillStyle pbxProviderPill(const QJsonObject& account)
{
    const QJsonValue value = account.value(L("provider"));
    // An absent provider counts as generic. A key that matches none of the three is shown as it
    // stands, in the muted colour.
    const QString key = isAbsent(value) ? L("generic") : asString(value);
    if (key == u"viva")
        return {pbxProviders().at(0).name, T::accent()};
    if (key == u"ucom")
        return {pbxProviders().at(1).name, QColor(kSecondaryRgb)};
    if (key == u"generic")
        return {pbxProviders().at(2).name, T::muted()};
    return {key, T::muted()};
}

PillStyle pbxStatusPill(const QJsonObject& account)
{
    const QString status = asString(account.value(L("connection_status")));
    if (status.isEmpty())
        return {L("—"), T::muted()};
    return codePillStyle(CodeKind::PbxConnection, status);
}

QString pbxRuleAccountText(const QJsonObject& rule, const QList<QJsonObject>& accounts)
{
    const std::optional<qint64> id = asIntOrNull(rule.value(L("pbx_account_id")));
    if (!id)
        return i18n::tr(L("pbx.allAccounts"));
    for (const QJsonObject& account : accounts) {
        if (asInt(account.value(L("id"))) == *id && !isAbsent(account.value(L("account_label"))))
            return asString(account.value(L("account_label")));
    }
    // Reached when the account is not in the list or has no label: a rule for account 12 then
    // reads "#12".
    return L("#") + QString::number(*id);
}

PbxAccountsState::PbxAccountsState(QObject* parent) : QObject(parent) {}

QString PbxAccountsState::webhookUrl(const QString& secret)
{
    return ApiClient::instance().baseUrl() + L("/api/pbx-webhook/") + secret;
}

QString PbxAccountsState::maskedWebhookUrl(const QString& secret)
{
    // A secret ending in 9f3c is shown as four dots followed by 9f3c.
    return webhookUrl(QString()) + L("••••") + secret.right(kShownSecretTail);
}

QCoro::Task<> PbxAccountsState::load()
{
    const LoadTicket ticket = m_loads.begin();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    // Both go out before either is awaited.
    QCoro::Task<CallOutcome> accounts = outcomeOf(pbx_api::accounts());
    QCoro::Task<CallOutcome> rules = outcomeOf(pbx_api::rules());
    const CallOutcome accountsOut = co_await std::move(accounts);
    const CallOutcome rulesOut = co_await std::move(rules);
    // Checked before any member is touched, so a load whose ticket no longer holds leaves the
    // lists, the error and the loading flag alone.
    if (!ticket)
        co_return;
    // When both calls fail, the accounts' failure is the one shown.
    m_error = accountsOut.failure ? accountsOut.failure : rulesOut.failure;
    if (!m_error) {
        try {
            // Both answers are read into locals first, because reading can throw. The members
            // change after both succeeded, so accounts and rules stay from the same load.
            QList<QJsonObject> accountRows = answerRows(accountsOut.envelope);
            QList<QJsonObject> ruleRows = answerRows(rulesOut.envelope);
            m_accounts = std::move(accountRows);
            m_rules = std::move(ruleRows);
        } catch (const ApiException& e) {
            m_error = e.error();
        }
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<std::optional<QJsonObject>> PbxAccountsState::loadForEdit(QJsonObject row)
{
    // Takes current() and not begin(), as this fetch is not a load of the lists; the ticket just
    // tells whether this object still exists after the wait.
    const LoadTicket ticket = m_loads.current();
    QCoro::Task<CallOutcome> call = outcomeOf(pbx_api::account(asInt(row.value(L("id")))));
    const CallOutcome out = co_await std::move(call);
    if (!ticket.ownerAlive())
        co_return std::nullopt;
    if (out.failure) {
        Q_EMIT message(*out.failure);
        co_return std::nullopt;
    }
    const QJsonValue data = out.envelope.value(L("data"));
    // An answer without a "data" object falls back to the row from the list.
    co_return data.isObject() ? data.toObject() : row;
}

QCoro::Task<> PbxAccountsState::removeAccount(qint64 id)
{
    QCoro::Task<> removing = removeThen(pbx_api::deleteAccount(id));
    co_await std::move(removing);
}

QCoro::Task<> PbxAccountsState::removeRule(qint64 id)
{
    QCoro::Task<> removing = removeThen(pbx_api::deleteRule(id));
    co_await std::move(removing);
}

QCoro::Task<> PbxAccountsState::removeThen(QCoro::Task<QJsonObject> call)
{
    QCoro::Task<> done = changeThenReload(
        m_loads.current(), std::move(call), [this](const QString& text) { Q_EMIT message(text); }, [this] { return load(); });
    co_await std::move(done);
}

}  // namespace orvo
