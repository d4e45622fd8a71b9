#pragma once

// The sign-in form's state: what the user typed, the validators' verdicts, whether a sign-in
// runs and how the last one failed. It also sends the forgot-password request, whose answer
// must reach the screen even when its dialog was cancelled meanwhile.

#include "screens/shell/login_api.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace orvo {

class AppState;
class ForgotPasswordState;

class LoginState : public QObject {
    Q_OBJECT
public:
    explicit LoginState(AppState& app, QObject* parent = nullptr);

    const QString& email() const { return m_email; }
    const QString& password() const { return m_password; }
    // Typing: no change signal (the fields already show it), but a validator's verdict goes.
    void setEmail(const QString& text);
    void setPassword(const QString& text);

    bool isBusy() const { return m_busy; }
    bool showPassword() const { return m_showPassword; }
    void toggleShowPassword();
    const std::optional<QString>& errorText() const { return m_errorText; }
    // The translation key of a field's failed validator; empty when it passed or has not run.
    const QString& emailErrorKey() const { return m_emailErrorKey; }
    const QString& passwordErrorKey() const { return m_passwordErrorKey; }

    // The validators: an e-mail must hold "@", a password must not be empty (blanks count).
    static QString emailProblem(const QString& email);
    static QString passwordProblem(const QString& password);

    // Validates and, when both fields pass and no sign-in runs, starts one. False when nothing
    // was sent.
    bool submit();
    // A registration finished: its e-mail and password go into the form, which then signs in
    // as if the user had pressed the button.
    void signInRegistered(const QString& email, const QString& password);

    // Whether a sign-in is kept after quitting: false when the system's credential store cannot
    // be reached and the tokens live in memory only.
    static bool remembersSignIn();

    // Sends the forgot-password request of `form`. On success the form finishes (if it still
    // exists) and tempPasswordSent() follows (if this state still exists); on a failure the form
    // shows it.
    [[nodiscard]] QCoro::Task<> sendForgotPassword(QPointer<ForgotPasswordState> form);

Q_SIGNALS:
    void changed();
    // The fields were filled from elsewhere (a registration); the view copies them.
    void fieldsReplaced();
    void tempPasswordSent();

private:
    [[nodiscard]] QCoro::Task<> signIn(QString email, QString password);

    AppState& m_app;
    QString m_email;
    QString m_password;
    bool m_busy = false;
    bool m_showPassword = false;
    std::optional<QString> m_errorText;
    QString m_emailErrorKey;
    QString m_passwordErrorKey;
    LoadGuard m_guard{this};
};

// The forgot-password dialog's state; it lives while the dialog is open.
class ForgotPasswordState : public QObject {
    Q_OBJECT
public:
    explicit ForgotPasswordState(const QString& signInEmail, QObject* parent = nullptr);

    ForgotPasswordDetails details;
    bool isBusy() const { return m_busy; }
    const std::optional<QString>& errorText() const { return m_errorText; }

    void start();
    void fail(const QString& message);
    void succeed();

Q_SIGNALS:
    void changed();
    // The temporary password was sent: the dialog closes.
    void finished();

private:
    bool m_busy = false;
    std::optional<QString> m_errorText;
};

}  // namespace orvo
