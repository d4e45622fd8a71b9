#pragma once

// The registration dialog's state: the account details (step 0), then the one-time code
// (step 1). It lives while the dialog is open.

#include "screens/shell/login_api.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

class RegistrationState : public QObject {
    Q_OBJECT
public:
    explicit RegistrationState(QObject* parent = nullptr);

    static constexpr int kCodeLength = 6;

    RegistrationDetails details;
    const QString& code() const { return m_code; }
    // Longer input keeps its first six characters.
    void setCode(const QString& code);

    int step() const { return m_step; }
    bool isBusy() const { return m_busy; }
    std::optional<qint64> verificationId() const { return m_verificationId; }
    const std::optional<QString>& errorText() const { return m_errorText; }
    const std::optional<QString>& message() const { return m_message; }

    // Asks for a code by "sms" or "email"; on success step 1 with the newest verification.
    [[nodiscard]] QCoro::Task<> sendOtp(QString channel = QStringLiteral("sms"));
    // Sends the code; on success verified() with the e-mail (trimmed) and the password (as typed).
    [[nodiscard]] QCoro::Task<> verify();

Q_SIGNALS:
    void changed();
    void verified(const QString& email, const QString& password);

private:
    void start();
    // The request ended: not busy any more, and on a failure its text shown (true when none).
    bool finish(const std::optional<QString>& failure);

    QString m_code;
    int m_step = 0;
    bool m_busy = false;
    std::optional<qint64> m_verificationId;
    std::optional<QString> m_errorText;
    std::optional<QString> m_message;
    LoadGuard m_guard{this};
};

}  // namespace orvo
