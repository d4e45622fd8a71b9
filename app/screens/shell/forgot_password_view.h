#pragma once

#include "widgets/dialogs/dialog_shell.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvo {

class BusyButton;
class ForgotPasswordState;
class LoginState;

// The forgot-password dialog: e-mail, first and last name and phone confirm who asks; the server
// then sends a temporary password by SMS. The request belongs to the sign-in screen's state, so
// its answer still shows there when this dialog was cancelled meanwhile.
class ForgotPasswordView : public DialogShell {
    Q_OBJECT
public:
    ForgotPasswordView(QPointer<LoginState> login, const QString& signInEmail, QWidget* parent = nullptr);

    // The dialog's width: 380 of content and the margins around it.
    static constexpr int kWidth = 380 + 32;

    ForgotPasswordState& state() const { return *m_state; }
    void send();

private:
    void render();
    QLineEdit* field(const QString& objectName, QWidget* parent);

    QPointer<LoginState> m_login;
    ForgotPasswordState* m_state;
    QLineEdit* m_email;
    QLineEdit* m_firstName;
    QLineEdit* m_lastName;
    QLineEdit* m_phone;
    QLabel* m_error;
    QPushButton* m_cancel;
    BusyButton* m_send;
};

}  // namespace orvo
