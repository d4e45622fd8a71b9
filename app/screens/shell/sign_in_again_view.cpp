/*
 * Builds the sign-in form on top of the general saving form and shows it as an awaitable dialog.
 * Typing goes straight into the state, whose check and save call read it from there. The texts are
 * set in relabel(), which runs once at construction and again on every change of language, without
 * touching the fields.
 */
#include "screens/shell/sign_in_again_view.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/shell/sign_in_again_state.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/dialog_form_parts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

SavingFormOptions look()
{
    SavingFormOptions options;
    // The title and the main button's text are needed to construct the base form; relabel() sets
    // the same ones again later, so both places must use the same keys.
    options.title = i18n::tr(QStringLiteral("shell.signInAgain"));
    options.buttons.mainText = i18n::tr(QStringLiteral("login.signIn"));
    options.buttons.mainName = QStringLiteral("signInAgainSubmit");
    options.buttons.cancelName = QStringLiteral("signInAgainCancel");
    options.buttons.wrap = true;
    options.refusalName = QStringLiteral("signInAgainError");
    return options;
}

// A caption over `field` that is its buddy; added to `column` with the field.
QLabel* addCaptioned(QVBoxLayout* column, QWidget* field)
{
    QVBoxLayout* pair = captionedField(QString(), field);
    column->addLayout(pair);
    // The caption is expected to be the first item of the pair. The pointer is kept because the
    // caption starts empty and gets its text in relabel().
    return qobject_cast<QLabel*>(pair->itemAt(0)->widget());
}

}  // namespace

SignInAgainView::SignInAgainView(SignInAgainState* state, QWidget* parent)
    : SavingFormView(state, look(), parent), m_state(state)
{
    setObjectName(QStringLiteral("signInAgain"));
    QVBoxLayout* column = fields();
    m_note = ui::plainLabel(QString(), this);
    m_note->setObjectName(QStringLiteral("signInAgainNote"));
    m_note->setWordWrap(true);
    column->addWidget(m_note);

    m_email = new QLineEdit(state->email, this);
    m_email->setObjectName(QStringLiteral("signInAgainEmail"));
    // The account is the one signed in: another one goes through signing out.
    m_email->setReadOnly(state->emailFixed());
    m_emailCaption = addCaptioned(column, m_email);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("signInAgainPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_passwordCaption = addCaptioned(column, m_password);

    // textEdited reports the user's typing and not text set by code; the e-mail the field starts
    // with came from the state, which therefore has it already.
    connect(m_email, &QLineEdit::textEdited, this, [this](const QString& text) { m_state->email = text; });
    connect(m_password, &QLineEdit::textEdited, this, [this](const QString& text) { m_state->password = text; });
    // The page behind relabels itself on a change of language; so does the dialog, keeping what
    // was typed.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &SignInAgainView::relabel);
    // Comes last, as it writes to the note and both captions, which must exist by then.
    relabel();
}

void SignInAgainView::relabel()
{
    header()->setTitle(i18n::tr(QStringLiteral("shell.signInAgain")));
    m_note->setText(i18n::tr(QStringLiteral("shell.sessionEnded")));
    m_emailCaption->setText(i18n::tr(QStringLiteral("login.email")));
    m_passwordCaption->setText(i18n::tr(QStringLiteral("login.password")));
    mainButton()->setLabel(i18n::tr(QStringLiteral("login.signIn")));
    cancelButton()->setText(i18n::tr(QStringLiteral("common.cancel")));
}

QCoro::Task<bool> showSignInAgain(QWidget* context, AppState& app, QString email)
{
    AppState* signedIn = &app;
    // The e-mail is copied into the builder, but the app state is held by pointer and must outlive
    // the dialog.
    ModalBuilder builder = [signedIn, email](ModalLayer&) -> QWidget* {
        return new SignInAgainView(new SignInAgainState(*signedIn, email));
    };
    SavingDialogOptions options;
    options.maxWidth = 420;
    QCoro::Task<std::optional<QJsonObject>> shown = showSavingForm(context, std::move(builder), options);
    const std::optional<QJsonObject> saved = co_await std::move(shown);
    // The save returns an empty object on success, so what counts is whether there is a value, not
    // what is in it.
    co_return saved.has_value();
}

}  // namespace orvo
