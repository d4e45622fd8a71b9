#pragma once

// The state of the mailbox administration page: the accounts of the last load, whether one is
// under way and why the last one failed, and the page's server work (edit load, save, test,
// delete). Texts the page shows for an account (its status pill, the test's lines) are read here
// too, so the rules are tested without widgets.

#include "screens/comms/mailbox_list_load.h"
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

// What the signed-in user may do on the page, read at every rebuild.
struct EmailAccountRights {
    bool manage = false;     // add, edit, test, delete
    bool viewRules = false;  // open an account's AI rules

    static EmailAccountRights current();
    bool any() const { return manage || viewRules; }
    bool operator==(const EmailAccountRights&) const = default;
};

// The status pill of an account: inactive, connected, error or pending.
PillStyle emailAccountStatus(const QJsonObject& account);
// One line of a connection test's answer for "imap" or "smtp": "IMAP: OK", "SMTP: —",
// "SMTP: Error — <message>".
QString emailTestLine(const QJsonObject& result, const QString& key);
// Both lines, IMAP first.
QString emailTestMessage(const QJsonObject& result);

class EmailAccountsState : public QObject {
    Q_OBJECT
public:
    explicit EmailAccountsState(QObject* parent = nullptr);

    const QList<QJsonObject>& accounts() const { return m_accounts.rows; }
    bool loading() const { return m_accounts.loading; }
    const std::optional<QString>& error() const { return m_accounts.error; }
    // The listed account of `id`; nullptr when it is not listed.
    const QJsonObject* account(qint64 id) const;
    // The page's running flows: an account's form, test, rules or delete, the header's actions.
    FlowGuard* flows() { return &m_flows; }

    // Reloads the list; only the latest of overlapping loads is applied.
    [[nodiscard]] QCoro::Task<> load();
    // The record to edit (the list row when the answer holds none); nothing when it failed
    // (message() told why) or the page went away.
    [[nodiscard]] QCoro::Task<std::optional<QJsonObject>> loadForEdit(QJsonObject row);
    // Runs the connection test of `id`: its answer's "data"; nothing when it failed (message()).
    [[nodiscard]] QCoro::Task<std::optional<QJsonObject>> test(qint64 id);
    // Deletes `id`, then reloads; a failure goes to message().
    [[nodiscard]] QCoro::Task<> remove(qint64 id);

Q_SIGNALS:
    void changed();
    // A text for the page's snack bar.
    void message(const QString& text);

private:
    // The answer of `call`; nothing when it failed (message() tells why) or the page went away.
    [[nodiscard]] QCoro::Task<std::optional<QJsonObject>> answerOrMessage(QCoro::Task<QJsonObject> call);

    MailboxList m_accounts;
    LoadGuard m_loads{this};
    FlowGuard m_flows;
};

}  // namespace orvo
