#pragma once

// What the PBX account form holds, without widgets: the entries started from the edited account
// (none for a new one), the webhook secret, the account body, and the number writes that go to the
// server at once (add, attach to an operator, delete, each followed by a reload of the numbers).
// The secret and the auth key never reach a log or an error text.

#include "api/call_failure.h"
#include "models/session.h"
#include "screens/telephony/pbx_accounts_api.h"
#include "utils/flow_guard.h"
#include "utils/load_guard.h"
#include "utils/ordered_json.h"
#include "widgets/views/saving_form_state.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace orvo {

class PbxAccountFormState : public SavingFormState {
    Q_OBJECT
public:
    // The edited account with its "numbers" (none for a new one), and the company's users offered
    // as the numbers' operators.
    PbxAccountFormState(std::optional<QJsonObject> account, QList<User> users, QObject* parent = nullptr);

    // The form's running flows: the secret renewed on the server, a number's delete.
    FlowGuard* flows() { return &m_flows; }

    // 48 lower-case hexadecimal digits from the system's secure random source.
    static QString genClientSecret();

    bool isEdit() const { return m_isEdit; }
    // The account's id; 0 for a new account.
    qint64 id() const { return m_id; }
    const QList<User>& users() const { return m_users; }

    QString provider = QStringLiteral("viva");
    QString label;
    QString atcBaseUrl;
    QString atcAuthKey;
    QString aiPrompt;
    bool aiEnabled = true;
    QString lang = QStringLiteral("hy-AM");
    bool autoLead = true;
    bool isActive = true;
    QString newPhone;
    QString newExtension;
    QString newLabel;
    std::optional<qint64> newUserId;

    const QString& secret() const { return m_secret; }
    QString webhookUrl() const;
    // The body of the save: "webhook_secret" only for a new account; the PBX fields and the prompt
    // are sent also while the form hides them.
    OrderedJsonObject body() const;
    // Phone, extension and role hold more than blanks and an operator is chosen.
    bool canAddNumber() const;
    // The operator shown for a number: the name in its "assigned_user", else the listed user's,
    // else "User #<id>"; empty without an operator.
    QString assignedName(const QJsonObject& number) const;

    const QList<QJsonObject>& numbers() const { return m_numbers; }
    // Whether a request about `numberId` is under way (its controls wait for it).
    bool numberBusy(qint64 numberId) const { return m_busyNumbers.contains(numberId); }
    bool adding() const { return m_adding; }

    // New account: a fresh secret here, nothing sent. Existing account: the server's new secret
    // (the current one stays when the answer names none); a failure goes to message().
    void regenerateLocally();
    [[nodiscard]] QCoro::Task<> regenerateOnServer();
    [[nodiscard]] QCoro::Task<> addNumber();
    [[nodiscard]] QCoro::Task<> reassignNumber(qint64 numberId, std::optional<qint64> userId);
    [[nodiscard]] QCoro::Task<> deleteNumber(qint64 numberId);
    [[nodiscard]] QCoro::Task<> reloadNumbers();

Q_SIGNALS:
    void secretChanged();
    // The numbers, or what of them is under way, changed.
    void numbersChanged();
    // The new-number fields were emptied after an add.
    void newNumberCleared();
    // A text for the snack bar.
    void message(const QString& text);

private:
    void applySecret(const QString& secret);
    // Tells the failure of `out` (true), or nothing when the call went through.
    bool told(const CallOutcome& out);
    [[nodiscard]] QCoro::Task<> numberCall(qint64 numberId, QCoro::Task<QJsonObject> call);
    static QList<QJsonObject> numbersOf(const QJsonObject& account);

    bool m_isEdit = false;
    qint64 m_id = 0;
    QList<User> m_users;
    QString m_secret;
    QList<QJsonObject> m_numbers;
    QSet<qint64> m_busyNumbers;
    bool m_adding = false;
    LoadGuard m_guard{this};
    // Reloads of the numbers: a write's reload may overtake an earlier one, and only the latest
    // answer is the list as it stands.
    LoadGuard m_numberLoads{this};
    FlowGuard m_flows;
};

}  // namespace orvo
