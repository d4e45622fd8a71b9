#pragma once

// The state of the PBX administration page: the accounts and the AI rules of the last load (both
// or neither), whether a load is under way and why the last one failed, and the page's server work
// (the record to edit, deletes). The texts the page shows for an account or a rule (pills, the
// webhook address, a rule's account) are read here too, so they are tested without widgets.

#include "utils/flow_guard.h"
#include "utils/load_guard.h"
#include "widgets/views/pill.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

// One PBX provider the forms offer, with its display name.
struct PbxProviderDef {
    QString key;
    QString name;
};
// "viva", "ucom", "generic", in the order the choices show them.
const QList<PbxProviderDef>& pbxProviders();

// The account's "account_label", or "—" without one.
QString pbxAccountLabel(const QJsonObject& account);
// The provider pill: its display name and colour; a key outside the table as it is, muted; no
// key counts as "generic".
PillStyle pbxProviderPill(const QJsonObject& account);
// The pill of "connection_status" (fixed English texts, as the providers' consoles show them).
PillStyle pbxStatusPill(const QJsonObject& account);
// The account a rule applies to: "— For all accounts —", the listed account's label, or "#<id>".
QString pbxRuleAccountText(const QJsonObject& rule, const QList<QJsonObject>& accounts);

class PbxAccountsState : public QObject {
    Q_OBJECT
public:
    explicit PbxAccountsState(QObject* parent = nullptr);

    // The address a PBX reports its calls to: the server origin, "/api/pbx-webhook/", the secret.
    static QString webhookUrl(const QString& secret);
    // The same with the secret hidden but for its last four characters, for those who may not
    // change the accounts.
    static QString maskedWebhookUrl(const QString& secret);

    const QList<QJsonObject>& accounts() const { return m_accounts; }
    // The page's running flows: an account's or a rule's form or delete.
    FlowGuard* flows() { return &m_flows; }
    const QList<QJsonObject>& rules() const { return m_rules; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }

    // Loads the accounts and the rules together; only the latest of overlapping loads is applied,
    // and a failure of either shows neither.
    [[nodiscard]] QCoro::Task<> load();
    // The account record to edit, with its numbers (the list row when the answer has no "data");
    // nothing when it failed (message() told why) or the page went away.
    [[nodiscard]] QCoro::Task<std::optional<QJsonObject>> loadForEdit(QJsonObject row);
    // Deletes the account or rule, then reloads; a failure goes to message() and changes nothing.
    [[nodiscard]] QCoro::Task<> removeAccount(qint64 id);
    [[nodiscard]] QCoro::Task<> removeRule(qint64 id);

Q_SIGNALS:
    void changed();
    // A text for the page's snack bar.
    void message(const QString& text);

private:
    [[nodiscard]] QCoro::Task<> removeThen(QCoro::Task<QJsonObject> call);

    QList<QJsonObject> m_accounts;
    QList<QJsonObject> m_rules;
    bool m_loading = true;
    std::optional<QString> m_error;
    LoadGuard m_loads{this};
    FlowGuard m_flows;
};

}  // namespace orvo
