#pragma once

#include "widgets/dialogs/dialog_shell.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvo {

class BusyButton;
class RegistrationState;

// What a finished registration closes its dialog with: the sign-in follows with these.
struct RegisteredAccount {
    QString email;
    QString password;
};

// The registration dialog: the account details, then the one-time code the server sent.
class RegistrationView : public DialogShell {
    Q_OBJECT
public:
    explicit RegistrationView(QWidget* parent = nullptr);

    static constexpr int kWidth = 400 + 32;

    RegistrationState& state() const { return *m_state; }

protected:
    // No way out while a request runs, as Cancel is disabled then.
    void closeEvent(QCloseEvent* event) override;

private:
    void render();
    void runMain();

    RegistrationState* m_state;
    QWidget* m_details;
    QWidget* m_codeStep;
    QLineEdit* m_firstName;
    QLineEdit* m_lastName;
    QLineEdit* m_company;
    QLineEdit* m_email;
    QLineEdit* m_phone;
    QLineEdit* m_password;
    QLabel* m_message;
    QLineEdit* m_code;
    QPushButton* m_resend;
    QLabel* m_error;
    QPushButton* m_cancel;
    BusyButton* m_main;
    int m_shownStep = -1;
};

}  // namespace orvo
