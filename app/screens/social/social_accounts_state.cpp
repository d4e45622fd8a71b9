/*
 * Turns account records into the statistics, texts and webhook details the page shows, and runs
 * the page's server work as coroutines. load() replaces the list and its statistics together and
 * announces them through changed(). An action or a full sync takes a flow ticket first, then
 * reports by signal. After a wait, load(), runAction() and fullSync() ask their load ticket before
 * touching members or emitting, because the object may be gone by then.
 */
#include "screens/social/social_accounts_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "api/call_failure.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/social/social_api.h"
#include "screens/social/social_platforms.h"
#include "utils/spawn.h"

#include <QJsonArray>

#include <exception>

// Stays below the includes: the macro replaces every bare L token after it, which must not happen
// inside the headers.
#define L QStringLiteral

namespace orvo {

namespace social {

// Followers and posts are summed over all accounts, connected or not. One "connected" account with
// 120 followers and another in a different status with 30 give total 2, connected 1, followers
// 150.
AccountStats computeStats(const QList<QJsonObject>& accounts)
{
    AccountStats stats;
    stats.total = accounts.size();
    for (const QJsonObject& a : accounts) {
        if (asString(a.value(L("connection_status"))) == L("connected"))
            ++stats.connected;
        stats.followers += asInt(a.value(L("followers_count")));
        stats.posts += asInt(a.value(L("posts_count")));
    }
    return stats;
}

QString accountTitle(const QJsonObject& account)
{
    const QJsonValue name = account.value(L("account_name"));
    if (isAbsent(name))
        return platformLabel(asString(account.value(L("platform"))));
    return asString(name);
}

// Unlike accountTitle(), an empty name falls back too, and the fallback is the raw key such as
// "viber_business", not its label.
QString accountDisplayName(const QJsonObject& account)
{
    const QString name = asString(account.value(L("account_name")));
    return name.isEmpty() ? asString(account.value(L("platform"))) : name;
}

std::optional<QDateTime> lastSync(const QJsonObject& account)
{
    const QJsonValue first = account.value(L("last_sync_at"));
    return asDate(isAbsent(first) ? account.value(L("last_synced_at")) : first);
}

// The page line appears only when "page" is an object, and the warning line only when "errors" has
// entries; the posts, conversations and webhook lines are always there.
QString fullSyncText(const QJsonObject& answer)
{
    const QJsonObject data = answer.value(L("data")).toObject();
    QStringList lines;
    lines << asString(answer.value(L("message")));
    if (const QJsonValue page = data.value(L("page")); page.isObject()) {
        const QJsonObject p = page.toObject();
        lines << asString(p.value(L("name"))) + L(" — ") + i18n::tr(L("mkt2.sa.followers")) + L(": ")
                     + QString::number(asInt(p.value(L("followers"))));
    }
    lines << i18n::tr(L("mkt2.sa.posts")) + L(": ") + QString::number(asInt(data.value(L("posts_count"))));
    lines << i18n::tr(L("mkt2.sa.conversations")) + L(": ") + QString::number(asInt(data.value(L("conversations_count"))));
    lines << i18n::tr(L("mkt2.sa.webhookSubscribed")) + L(": ")
                 + i18n::tr(asBool(data.value(L("webhook_subscribed"))) ? L("common.yes") : L("common.no"));
    if (const QJsonArray errors = data.value(L("errors")).toArray(); !errors.isEmpty()) {
        QStringList items;
        for (const QJsonValue& e : errors)
            items << asString(e);
        lines << L("⚠ ") + items.join(L(", "));
    }
    // An empty message would leave a blank first line; a null QString equals an empty one, so this
    // drops both.
    lines.removeAll(QString());
    return lines.join(QLatin1Char('\n'));
}

// With no "webhook_url", account 42 gets the base address followed by /api/webhooks/facebook/42. A
// URL sent as an empty string is kept empty.
WebhookInfo webhookInfo(const QJsonObject& credentials, qint64 id, const QString& baseUrl)
{
    WebhookInfo info;
    const QJsonValue url = credentials.value(L("webhook_url"));
    info.callbackUrl = isAbsent(url) ? baseUrl + L("/api/webhooks/facebook/") + QString::number(id) : asString(url);
    info.verifyToken = asString(credentials.value(L("webhook_secret")));
    return info;
}

int accountColumns(int width)
{
    return width >= 900 ? 2 : 1;
}

}  // namespace social

SocialAccountsState::SocialAccountsState(QObject* parent) : QObject(parent) {}

// The pointer goes into m_accounts and dies when load() replaces the list, so don't hold it across
// a co_await. Null means no account has the id.
const QJsonObject* SocialAccountsState::account(qint64 id) const
{
    for (const QJsonObject& a : m_accounts)
        if (asInt(a.value(L("id"))) == id)
            return &a;
    return nullptr;
}

QCoro::Task<> SocialAccountsState::load()
{
    const LoadTicket ticket = m_loads.begin();
    m_loading = true;
    Q_EMIT changed();
    // The outcome is gathered in locals, so an overtaken load leaves neither its rows nor its
    // error behind.
    QList<QJsonObject> rows;
    std::optional<QString> failure;
    try {
        QCoro::Task<QJsonObject> call = social_api::accounts();
        const QJsonObject answer = co_await std::move(call);
        rows = social_api::mapsOf(answer);
    } catch (const ApiException& e) {
        failure = e.error();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // The newer load clears m_loading itself; after destruction there is no member left to write
    // to.
    if (!ticket)
        co_return;
    m_error = failure;
    // The statistics are computed from m_accounts because rows has just been moved from.
    if (!failure) {
        m_accounts = std::move(rows);
        m_stats = social::computeStats(m_accounts);
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<> SocialAccountsState::runAction(qint64 id, QString action)
{
    const FlowTicket flow = m_flows.begin(FlowGuard::key(action, id));
    if (!flow)
        co_return;
    // current() starts no load, and only ownerAlive() is asked below, so the result is still
    // reported when the list reloads in between.
    const LoadTicket ticket = m_loads.current();
    try {
        QCoro::Task<QJsonObject> call = social_api::runAction(id, action);
        const QJsonObject answer = co_await std::move(call);
        if (!ticket.ownerAlive())
            co_return;
        // The reload is not awaited, so the message need not wait for the new list. A failed
        // action starts no reload.
        spawn(load());
        Q_EMIT toast(asString(answer.value(L("message")), i18n::tr(L("common.done"))), ConfirmType::success);
    } catch (const ApiException& e) {
        if (ticket.ownerAlive())
            Q_EMIT toast(e.error(), ConfirmType::error);
    }
}

// The "full-sync" key is separate from those of "test" and "sync". Success only emits the text; no
// reload starts here.
QCoro::Task<> SocialAccountsState::fullSync(qint64 id)
{
    const FlowTicket flow = m_flows.begin(FlowGuard::key(u"full-sync", id));
    if (!flow)
        co_return;
    const LoadTicket ticket = m_loads.current();
    try {
        QCoro::Task<QJsonObject> call = social_api::fullSyncFacebook(id);
        const QJsonObject answer = co_await std::move(call);
        if (!ticket.ownerAlive())
            co_return;
        Q_EMIT fullSyncDone(social::fullSyncText(answer));
    } catch (const ApiException& e) {
        if (ticket.ownerAlive())
            Q_EMIT fullSyncFailed(e.error());
    }
}

// After a failed read creds is still empty, so webhookInfo() builds the default address. No member
// is used after the wait, hence no ticket.
QCoro::Task<WebhookInfo> SocialAccountsState::readWebhookInfo(qint64 id)
{
    QJsonObject creds;
    try {
        QCoro::Task<QJsonObject> call = social_api::credentials(id);
        const QJsonObject answer = co_await std::move(call);
        creds = answer.value(L("data")).toObject();
    } catch (const ApiException&) {
        // Silent: the dialog starts from the default address and no token.
    }
    co_return social::webhookInfo(creds, id, ApiClient::instance().baseUrl());
}

// The fallback is taken by value so that it outlives the wait. It is also returned when the
// answer's "data" is not an object.
QCoro::Task<QJsonObject> SocialAccountsState::readRecord(QJsonObject fallback)
{
    const qint64 id = asInt(fallback.value(L("id")));
    try {
        QCoro::Task<QJsonObject> call = social_api::account(id);
        const QJsonObject answer = co_await std::move(call);
        if (const QJsonValue data = answer.value(L("data")); data.isObject())
            co_return data.toObject();
    } catch (const ApiException&) {
        // Silent: the card's own record stands in.
    }
    co_return fallback;
}

QCoro::Task<> SocialAccountsState::remove(qint64 id)
{
    // A failure text becomes an error toast, and the reload goes through load() like any other.
    QCoro::Task<> done = changeThenReload(m_loads.current(), social_api::deleteAccount(id), [this](const QString& text) { Q_EMIT toast(text, ConfirmType::error); }, [this] { return load(); });
    co_await std::move(done);
}

}  // namespace orvo
