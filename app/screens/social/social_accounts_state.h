#pragma once
// The channel accounts page without widgets: the accounts as the server sends them, the four
// statistics over them, and the page's server work (test, sync, the full Facebook sync, the
// webhook details, the record read before the form, delete). Results and failures leave as
// signals; the page shows them.
#include "utils/flow_guard.h"
#include "utils/load_guard.h"
#include "widgets/dialogs/app_dialog.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

struct AccountStats {
    qint64 total = 0;
    qint64 connected = 0;
    qint64 followers = 0;
    qint64 posts = 0;

    bool operator==(const AccountStats&) const = default;
};

// What the webhook dialog shows: the callback address (empty: "—") and the verify token.
struct WebhookInfo {
    QString callbackUrl;
    QString verifyToken;
};

namespace social {

// The statistics over `accounts`.
AccountStats computeStats(const QList<QJsonObject>& accounts);
// The card's title: "account_name" as sent (an empty name stays empty), the platform's label
// when it is absent.
QString accountTitle(const QJsonObject& account);
// The name a confirmation or the rules sheet shows: "account_name", else "platform".
QString accountDisplayName(const QJsonObject& account);
// The last synchronisation: "last_sync_at", else (only when absent) "last_synced_at".
std::optional<QDateTime> lastSync(const QJsonObject& account);
// The lines of a full-sync answer, joined with line breaks.
QString fullSyncText(const QJsonObject& answer);
// The webhook details from the credentials map of account `id` (empty when unread).
WebhookInfo webhookInfo(const QJsonObject& credentials, qint64 id, const QString& baseUrl);
// Two columns from 900 pixels on, one below.
int accountColumns(int width);

}  // namespace social

class SocialAccountsState : public QObject {
    Q_OBJECT
public:
    explicit SocialAccountsState(QObject* parent = nullptr);

    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    const QList<QJsonObject>& accounts() const { return m_accounts; }
    const AccountStats& stats() const { return m_stats; }
    const QJsonObject* account(qint64 id) const;
    // The page's running flows: an account's test, sync, full sync, form, webhook details, delete.
    FlowGuard* flows() { return &m_flows; }

    // Reloads the list; of overlapping loads the latest decides. A failure keeps the list held.
    [[nodiscard]] QCoro::Task<> load();
    // Test or sync ("test", "sync"): the answer's message as a success, a failure as an error;
    // the list reloads meanwhile.
    [[nodiscard]] QCoro::Task<> runAction(qint64 id, QString action);
    // The full Facebook sync: fullSyncDone with its lines, or fullSyncFailed.
    [[nodiscard]] QCoro::Task<> fullSync(qint64 id);
    // The details the webhook dialog shows; a failed read gives the default address.
    [[nodiscard]] QCoro::Task<WebhookInfo> readWebhookInfo(qint64 id);
    // The stored record the form starts from: the server's, else `fallback`.
    [[nodiscard]] QCoro::Task<QJsonObject> readRecord(QJsonObject fallback);
    [[nodiscard]] QCoro::Task<> remove(qint64 id);

Q_SIGNALS:
    void changed();
    // A result or failure for an alert.
    void toast(const QString& text, orvo::ConfirmType type);
    void fullSyncDone(const QString& text);
    void fullSyncFailed(const QString& text);

private:
    bool m_loading = true;
    std::optional<QString> m_error;
    QList<QJsonObject> m_accounts;
    AccountStats m_stats;
    LoadGuard m_loads{this};
    FlowGuard m_flows;
};

}  // namespace orvo
