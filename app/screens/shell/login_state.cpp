/*
 * Validates the sign-in form, runs its sign-in and forgot-password requests, and tells the view
 * through signals when to read the state again. A submit checks both fields, then hands a
 * coroutine its own copies of them; the outcome comes back as the busy flag and error text,
 * followed by changed(). Since this state or the dialog's can be destroyed while a request waits,
 * each is checked after the wait before it is touched.
 */
#include "screens/shell/login_state.h"

#include "api/api_exception.h"
#include "platform/platform.h"
#include "platform/secure_store.h"
#include "state/app_state.h"
#include "utils/spawn.h"

namespace orvo {

LoginState::LoginState(AppState& app, QObject* parent) : QObject(parent), m_app(app) {}

void LoginState::setEmail(const QString& text)
{
    m_email = text;
}

void LoginState::setPassword(const QString& text)
{
    m_password = text;
}

void LoginState::toggleShowPassword()
{
    m_showPassword = !m_showPassword;
    Q_EMIT changed();
}

QString LoginState::emailProblem(const QString& email)
{
    return email.contains(QLatin1Char('@')) ? QString() : QStringLiteral("login.enterEmail");
}

QString LoginState::passwordProblem(const QString& password)
{
    return password.isEmpty() ? QStringLiteral("login.enterPassword") : QString();
}

bool LoginState::submit()
{
    if (m_busy)
        return false;
    // Both validators run before either verdict is looked at, so two bad fields are reported
    // together: the e-mail "bob" with an empty password sets both keys.
    m_emailErrorKey = emailProblem(m_email);
    m_passwordErrorKey = passwordProblem(m_password);
    if (!m_emailErrorKey.isEmpty() || !m_passwordErrorKey.isEmpty()) {
        Q_EMIT changed();
        return false;
    }
    spawn(signIn(m_email.trimmed(), m_password));
    return true;
}

void LoginState::signInRegistered(const QString& email, const QString& password)
{
    m_email = email.trimmed();
    m_password = password;
    // Emitted once both fields are set, so a slot never copies a new e-mail beside an old
    // password.
    Q_EMIT fieldsReplaced();
    submit();
}

QCoro::Task<> LoginState::signIn(QString email, QString password)
{
    // Taken before the wait and kept in the coroutine's frame, so ownerAlive() can still be asked
    // when this object is gone.
    const LoadTicket ticket = m_guard.begin();
    m_busy = true;
    m_errorText.reset();
    Q_EMIT changed();
    std::optional<QString> failure;
    try {
        QCoro::Task<> loginTask = m_app.login(email, password);
        co_await std::move(loginTask);
    } catch (const ApiException& e) {
        failure = e.error();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // Signed in, the root replaces the screen and this state goes with it.
    if (!ticket.ownerAlive())
        co_return;
    m_busy = false;
    // Still empty after a login that threw nothing, so success leaves no error text.
    m_errorText = failure;
    Q_EMIT changed();
}

bool LoginState::remembersSignIn()
{
    return platform::Registry::secureStore().persists();
}

QCoro::Task<> LoginState::sendForgotPassword(QPointer<ForgotPasswordState> form)
{
    if (!form || form->isBusy())
        co_return;
    const LoadTicket ticket = m_guard.current();
    // A copy in this frame, since the form and its details may be destroyed while the request
    // waits.
    ForgotPasswordDetails details = form->details;
    form->start();
    try {
        QCoro::Task<QJsonObject> forgotPasswordTask = login_api::forgotPassword(details);
        co_await std::move(forgotPasswordTask);
    } catch (const ApiException& e) {
        if (form)
            form->fail(e.error());
        co_return;
    }
    if (form)
        form->succeed();
    if (ticket.ownerAlive())
        Q_EMIT tempPasswordSent();
}

ForgotPasswordState::ForgotPasswordState(const QString& signInEmail, QObject* parent) : QObject(parent)
{
    details.email = signInEmail.trimmed();
}

void ForgotPasswordState::start()
{
    m_busy = true;
    m_errorText.reset();
    Q_EMIT changed();
}

void ForgotPasswordState::fail(const QString& message)
{
    m_busy = false;
    m_errorText = message;
    Q_EMIT changed();
}

void ForgotPasswordState::succeed()
{
    m_busy = false;
    Q_EMIT changed();
    Q_EMIT finished();
}

}  // namespace orvo
