/*
 * Keeps the loaded mailboxes for the page and runs the calls that read, test and delete them, next
 * to the helpers that word rights, status and test results. Loading for an edit and testing go
 * through answerOrMessage, which turns an ApiException into the message signal and an empty
 * result. Deleting is given load as its follow-up, so the rows change through a fresh list.
 */
#include "screens/comms/email_accounts_state.h"

#include "api/api_exception.h"
#include "api/call_failure.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/comms/email_accounts_api.h"
#include "state/app_state.h"
#include "widgets/views/code_pills.h"

#define L QStringLiteral

namespace orvo {

EmailAccountRights EmailAccountRights::current()
{
    const AppState& app = AppState::instance();
    const bool manage = app.can(L("integrations.manage"));
    // Managing includes viewing the rules: "integrations.manage" alone gives true for both,
    // "email.view" alone gives false and true.
    return {manage, manage || app.can(L("email.view"))};
}

PillStyle emailAccountStatus(const QJsonObject& account)
{
    // Switched off by choice: a resting state, not a fault.
    if (!asBool(account.value(L("is_active"))))
        return {i18n::tr(L("emailAcc.stInactive")), QColor(kNeutralRgb)};
    // A mailbox not yet tested has no status: it waits for its first connection.
    const QString status = asString(account.value(L("connection_status")), L("pending"));
    // The default above covers a missing status; an empty string gets past it and is caught here.
    return codePillStyle(CodeKind::MailboxConnection, status.isEmpty() ? L("pending") : status);
}

// For "imap" the line is "IMAP: OK" on success, "IMAP: —" when the result has no such object, and
// otherwise the error word followed by the server's message.
QString emailTestLine(const QJsonObject& result, const QString& key)
{
    const QString word = key.toUpper();
    const QJsonValue side = result.value(key);
    if (!side.isObject())
        return word + L(": —");
    const QJsonObject s = side.toObject();
    if (asBool(s.value(L("success"))))
        return word + L(": OK");
    return word + L(": ") + i18n::tr(L("common.error")) + L(" — ") + asString(s.value(L("message")));
}

QString emailTestMessage(const QJsonObject& result)
{
    return emailTestLine(result, L("imap")) + L("\n") + emailTestLine(result, L("smtp"));
}

EmailAccountsState::EmailAccountsState(QObject* parent) : QObject(parent) {}

// The pointer leads into the stored rows, so it must not be kept across a load; null means no row
// has this id.
const QJsonObject* EmailAccountsState::account(qint64 id) const
{
    for (const QJsonObject& a : m_accounts.rows) {
        if (asInt(a.value(L("id"))) == id)
            return &a;
    }
    return nullptr;
}

QCoro::Task<> EmailAccountsState::load()
{
    // An answer of another shape ends the load quietly: the previous list stays.
    QCoro::Task<> load = loadMailboxList(&m_loads, &m_accounts, [] { return email_accounts_api::accounts(); },
                                         [this] { Q_EMIT changed(); });
    co_await std::move(load);
}

QCoro::Task<std::optional<QJsonObject>> EmailAccountsState::answerOrMessage(QCoro::Task<QJsonObject> call)
{
    const LoadTicket ticket = m_loads.current();
    std::optional<QJsonObject> answer;
    std::optional<QString> failure;
    try {
        answer = co_await std::move(call);
    } catch (const ApiException& e) {
        // The failure is just noted here and sent after the ownerAlive check, since emitting uses
        // this object, which may have gone during the await.
        failure = e.error();
    }
    if (!ticket.ownerAlive())
        co_return std::nullopt;
    if (failure)
        Q_EMIT message(*failure);
    co_return answer;
}

QCoro::Task<std::optional<QJsonObject>> EmailAccountsState::loadForEdit(QJsonObject row)
{
    QCoro::Task<std::optional<QJsonObject>> call = answerOrMessage(email_accounts_api::account(asInt(row.value(L("id"))), row));
    co_return co_await std::move(call);
}

QCoro::Task<std::optional<QJsonObject>> EmailAccountsState::test(qint64 id)
{
    Q_EMIT message(i18n::tr(L("emailAcc.testing")));
    QCoro::Task<std::optional<QJsonObject>> call = answerOrMessage(email_accounts_api::testAccount(id));
    co_return co_await std::move(call);
}

QCoro::Task<> EmailAccountsState::remove(qint64 id)
{
    QCoro::Task<> done = changeThenReload(
        m_loads.current(), email_accounts_api::deleteAccount(id), [this](const QString& text) { Q_EMIT message(text); }, [this] { return load(); });
    co_await std::move(done);
}

}  // namespace orvo
