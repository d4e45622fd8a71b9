/*
 * Draws the registration dialog as two stacked steps, the account fields and the code field, of
 * which one shows at a time. Typing goes straight into RegistrationState, and the main button
 * starts the request of the current step there. The state's changed signal leads back to render(),
 * which sets titles, buttons, messages and the visible step from the state alone. Its verified
 * signal closes the dialog with the new account as the result.
 */
#include "screens/shell/registration_view.h"

#include "i18n/i18n.h"
#include "screens/shell/login_form_parts.h"
#include "screens/shell/registration_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/wrap_button.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

// Copies what the user types into `target`; textEdited doesn't fire for setText(), so a text set
// by code would not reach it. `target` is held by reference and must outlive the typing, which it
// does here as part of the state the dialog owns.
void follow(QLineEdit* field, QString& target)
{
    QObject::connect(field, &QLineEdit::textEdited, field, [&target](const QString& text) { target = text; });
}

}  // namespace

RegistrationView::RegistrationView(QWidget* parent)
    : DialogShell(QString(), nullptr, {}, nullptr, parent), m_state(new RegistrationState(this))
{
    setObjectName(QStringLiteral("registrationDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // One step shows at a time; the hidden one takes no room, so each step is as high as it needs.
    auto* details = new QWidget(body);
    m_details = details;
    auto* detailColumn = new QVBoxLayout(details);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    detailColumn->setSpacing(12);
    auto* names = new QHBoxLayout;
    names->setSpacing(12);
    m_firstName = login_form::addField(names, QStringLiteral("login.firstName"), QStringLiteral("regFirstName"), details);
    m_lastName = login_form::addField(names, QStringLiteral("login.lastName"), QStringLiteral("regLastName"), details);
    detailColumn->addLayout(names);
    m_company = login_form::addField(detailColumn, QStringLiteral("login.companyName"), QStringLiteral("regCompany"), details);
    m_email = login_form::addField(detailColumn, QStringLiteral("login.email"), QStringLiteral("regEmail"), details);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_phone = login_form::addField(detailColumn, QStringLiteral("login.phone"), QStringLiteral("regPhone"), details);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_phone->setPlaceholderText(QStringLiteral("+374…"));
    m_password = login_form::addField(detailColumn, QStringLiteral("login.password"), QStringLiteral("regPassword"), details);
    m_password->setEchoMode(QLineEdit::Password);
    auto* note = ui::plainLabel(i18n::tr(QStringLiteral("login.passwordMin")), details);
    note->setProperty("tone", QStringLiteral("muted"));
    note->setFont(ui::sizedFont(note->font(), 12));
    detailColumn->addWidget(note);
    column->addWidget(details);

    auto* codeStep = new QWidget(body);
    m_codeStep = codeStep;
    auto* codeColumn = new QVBoxLayout(codeStep);
    codeColumn->setContentsMargins(0, 0, 0, 0);
    codeColumn->setSpacing(12);
    m_message = ui::plainLabel(QString(), codeStep);
    m_message->setObjectName(QStringLiteral("otpMessage"));
    m_message->setFont(ui::sizedFont(m_message->font(), 12.5));
    m_message->setWordWrap(true);
    codeColumn->addWidget(m_message);
    m_code = new QLineEdit(codeStep);
    m_code->setObjectName(QStringLiteral("otpCode"));
    // The same limit as in setCode(), so the field never shows more characters than the state
    // keeps.
    m_code->setMaxLength(RegistrationState::kCodeLength);
    m_code->setAlignment(Qt::AlignHCenter);
    m_code->setInputMethodHints(Qt::ImhDigitsOnly);
    QFont digits = ui::sizedFont(m_code->font(), 22, QFont::DemiBold);
    digits.setLetterSpacing(QFont::AbsoluteSpacing, 10);
    m_code->setFont(digits);
    codeColumn->addWidget(m_code);
    // A question and its answer in one label: it wraps in a narrow window.
    m_resend = new WrapButton(i18n::tr(QStringLiteral("login.otpResendEmail")), codeStep);
    m_resend->setObjectName(QStringLiteral("otpResendEmail"));
    m_resend->setProperty("variant", QStringLiteral("text"));
    // In a dialog, Enter can press an auto-default button; with this off, Enter in the code field
    // doesn't ask for another code through this one.
    m_resend->setAutoDefault(false);
    m_resend->setFont(ui::sizedFont(m_resend->font(), 12));
    codeColumn->addWidget(m_resend, 0, Qt::AlignHCenter);
    column->addWidget(codeStep);
    m_error = login_form::errorText(body, QStringLiteral("registrationError"));
    column->addWidget(m_error);
    setBody(body);

    m_cancel = ui::textButton(i18n::tr(QStringLiteral("common.cancel")), QStringLiteral("registrationCancel"), this);
    m_main = new BusyButton(QString(), 16, this);
    m_main->setObjectName(QStringLiteral("registrationMain"));
    setFooter(login_form::actionRow(m_cancel, m_main, this));
    markMainButton(m_main);

    // A reference into the state, not a copy: the fields below write to the very details that
    // sendOtp() and verify() read.
    RegistrationDetails& d = m_state->details;
    follow(m_firstName, d.firstName);
    follow(m_lastName, d.lastName);
    follow(m_company, d.companyName);
    follow(m_email, d.email);
    follow(m_phone, d.phone);
    follow(m_password, d.password);
    connect(m_code, &QLineEdit::textEdited, m_state, &RegistrationState::setCode);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeDialog(this); });
    onPress(m_main, [this] { runMain(); });
    // Asks again with the same details, by e-mail where the first request used the default "sms".
    // A successful answer replaces the verification id, so the code checked afterwards belongs to
    // the newest request.
    onPress(m_resend, [this] { spawn(m_state->sendOtp(QStringLiteral("email"))); });
    connect(m_state, &RegistrationState::changed, this, &RegistrationView::render);
    connect(m_state, &RegistrationState::verified, this, [this](const QString& email, const QString& password) {
        closeDialogWith(this, RegisteredAccount{email, password});
    });
    // The title and the main button were created with empty texts; this first call fills them from
    // the state's initial values.
    render();
}

// The step decides what the one main button does: at step 0 it requests a code, after that it
// verifies the one typed. A press during a running request has no effect, as both calls return at
// once while busy.
void RegistrationView::runMain()
{
    if (m_state->step() == 0)
        spawn(m_state->sendOtp());
    else
        spawn(m_state->verify());
}

// Safe to call at any time, as it only reads the state and holds nothing but the step last shown.
// It runs at the start and at the end of each request, so the busy look and the error text follow
// without further calls.
void RegistrationView::render()
{
    const int step = m_state->step();
    const bool busy = m_state->isBusy();
    setTitle(i18n::tr(step == 0 ? QStringLiteral("login.register") : QStringLiteral("login.otpTitle")));
    m_main->setLabel(i18n::tr(step == 0 ? QStringLiteral("login.register") : QStringLiteral("login.otpVerify")));
    m_main->setBusy(busy);
    m_cancel->setEnabled(!busy);
    m_resend->setEnabled(!busy);
    // The state drops its message when a new code is requested, so the general hint stands in
    // until an answer brings one, and stays if the answer has none.
    m_message->setText(m_state->message().value_or(i18n::tr(QStringLiteral("login.otpHint"))));
    login_form::showError(m_error, m_state->errorText());
    // Only a change of step switches the parts and moves the focus. Otherwise each change during
    // step 1, such as a resend or a wrong code, would pull the focus back to the code field.
    if (step != m_shownStep) {
        m_shownStep = step;
        m_details->setVisible(step == 0);
        m_codeStep->setVisible(step == 1);
        if (step == 1)
            m_code->setFocus(Qt::OtherFocusReason);
    }
}

void RegistrationView::closeEvent(QCloseEvent* event)
{
    // While a request runs the dialog refuses to close, so its answer still finds the state and
    // the view. Success isn't held up by this: finish() clears the busy flag before verified() is
    // emitted and the dialog closes with its result.
    if (m_state->isBusy())
        event->ignore();
    else
        event->accept();
}

}  // namespace orvo
