#pragma once

// Signing in again while the program stays signed in: the session ended (its renewal was refused)
// and the user gives the password once more, without leaving what is open. The save of the form is
// the sign-in itself; on success the new tokens are held and every page goes on with them.

#include "widgets/views/saving_form_state.h"

#include <QString>

namespace orvo {

class AppState;

class SignInAgainState : public SavingFormState {
    Q_OBJECT
public:
    // `signedInEmail` is the signed-in user's (empty when the record is missing): the account
    // stays that one, so the field is fixed when it is known.
    SignInAgainState(AppState& app, QString signedInEmail, QObject* parent = nullptr);

    QString email;
    QString password;
    bool emailFixed() const { return m_emailFixed; }

private:
    AppState& m_app;
    bool m_emailFixed;
};

}  // namespace orvo
