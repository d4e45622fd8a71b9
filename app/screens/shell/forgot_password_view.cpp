/*
 * Builds the dialog that asks for a temporary password and ties it to a small state object. Typing
 * is copied straight into the state's details, send() passes that state to the sign-in screen's
 * LoginState, and the state's signals either redraw the button and error line or close the dialog.
 */
#include "screens/shell/forgot_password_view.h"

#include "i18n/i18n.h"
#include "screens/shell/login_form_parts.h"
#include "screens/shell/login_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/page_flow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

// The texts are translated once, while the dialog is built. The dialog makes its own
// ForgotPasswordState as a child, but only borrows the LoginState through a guarded pointer.
ForgotPasswordView::ForgotPasswordView(QPointer<LoginState> login, const QString& signInEmail, QWidget* parent)
    : DialogShell(i18n::tr(QStringLiteral("login.forgot")), nullptr, {}, nullptr, parent), m_login(std::move(login)),
      m_state(new ForgotPasswordState(signInEmail, this))
{
    setObjectName(QStringLiteral("forgotPasswordDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* hint = ui::plainLabel(i18n::tr(QStringLiteral("login.forgotHint")), body);
    hint->setObjectName(QStringLiteral("forgotHint"));
    hint->setProperty("tone", QStringLiteral("muted"));
    hint->setFont(ui::sizedFont(hint->font(), 12.5));
    hint->setWordWrap(true);
    column->addWidget(hint);

    m_email = login_form::addField(column, QStringLiteral("login.email"), QStringLiteral("forgotEmail"), body);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    // The field starts from the state's value, not from the argument, so the two agree before
    // anything is typed.
    m_email->setText(m_state->details.email);
    auto* names = new QHBoxLayout;
    names->setSpacing(12);
    m_firstName = login_form::addField(names, QStringLiteral("login.firstName"), QStringLiteral("forgotFirstName"), body);
    m_lastName = login_form::addField(names, QStringLiteral("login.lastName"), QStringLiteral("forgotLastName"), body);
    column->addLayout(names);
    m_phone = login_form::addField(column, QStringLiteral("login.phone"), QStringLiteral("forgotPhone"), body);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_error = login_form::errorText(body, QStringLiteral("forgotError"));
    column->addWidget(m_error);
    setBody(body);

    m_cancel = ui::textButton(i18n::tr(QStringLiteral("common.cancel")), QStringLiteral("forgotCancel"), this);
    m_send = new BusyButton(i18n::tr(QStringLiteral("common.send")), 16, this);
    m_send->setObjectName(QStringLiteral("forgotSend"));
    setFooter(login_form::actionRow(m_cancel, m_send, this));
    markMainButton(m_send);

    // textEdited reports only the user's typing, not setText(), so the state follows the fields
    // without an echo. Trimming is left to the request body.
    connect(m_email, &QLineEdit::textEdited, this, [this](const QString& t) { m_state->details.email = t; });
    connect(m_firstName, &QLineEdit::textEdited, this, [this](const QString& t) { m_state->details.firstName = t; });
    connect(m_lastName, &QLineEdit::textEdited, this, [this](const QString& t) { m_state->details.lastName = t; });
    connect(m_phone, &QLineEdit::textEdited, this, [this](const QString& t) { m_state->details.phone = t; });
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeDialog(this); });
    onPress(m_send, [this] { send(); });
    connect(m_state, &ForgotPasswordState::changed, this, &ForgotPasswordView::render);
    connect(m_state, &ForgotPasswordState::finished, this, [this] { closeDialog(this); });
    // The signal connections only report later changes, so the first look has to be drawn by hand.
    render();
}

void ForgotPasswordView::send()
{
    // The pointer turns null when the sign-in screen's state is destroyed; pressing Send then does
    // nothing.
    if (m_login)
        spawn(m_login->sendForgotPassword(m_state));
}

// Takes everything from the state and can run any number of times; an absent error text hides the
// error line.
void ForgotPasswordView::render()
{
    m_send->setBusy(m_state->isBusy());
    login_form::showError(m_error, m_state->errorText());
}

}  // namespace orvo
