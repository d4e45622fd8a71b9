#pragma once

// The sign-in again dialog: the e-mail (fixed when the signed-in user's is known), the password,
// Cancel and "Sign in". It lies over whatever is open, forms included, and closes once the server
// accepted the sign-in; a refusal keeps what was typed. Cancel leaves the program as it was, still
// signed in without a session.

#include "widgets/views/saving_form_view.h"

#include <QCoroTask>

class QLabel;
class QLineEdit;

namespace orvo {

class AppState;
class SignInAgainState;

class SignInAgainView : public SavingFormView {
    Q_OBJECT
public:
    explicit SignInAgainView(SignInAgainState* state, QWidget* parent = nullptr);

    QLineEdit* emailField() const { return m_email; }
    QLineEdit* passwordField() const { return m_password; }

private:
    void relabel();

    SignInAgainState* m_state;
    QLabel* m_note;
    QLabel* m_emailCaption;
    QLabel* m_passwordCaption;
    QLineEdit* m_email;
    QLineEdit* m_password;
};

// Shows the dialog over the window of `context`, starting with `email`. True once signed in again.
[[nodiscard]] QCoro::Task<bool> showSignInAgain(QWidget* context, AppState& app, QString email);

}  // namespace orvo
