#include "screens/shell/sign_in_again_state.h"

#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "screens/shell/login_state.h"
#include "state/app_state.h"

#include <exception>

namespace orvo {

namespace {

// The sign-in as the form's save: the server's refusal as it is; a record that cannot be read
// as the generic failure, so that the form stays open and says so.
[[nodiscard]] QCoro::Task<QJsonObject> signIn(AppState* app, QString email, QString password)
{
    try {
        QCoro::Task<> login = app->login(email, password);
        co_await std::move(login);
    } catch (const ApiException&) {
        throw;
    } catch (const std::exception&) {
        throw ApiException(ApiFailure::server, i18n::tr(QStringLiteral("common.error")));
    }
    co_return QJsonObject();
}

}  // namespace

SignInAgainState::SignInAgainState(AppState& app, QString signedInEmail, QObject* parent)
    : SavingFormState(parent), email(std::move(signedInEmail)), m_app(app), m_emailFixed(!email.isEmpty())
{
    // The sign-in screen's own checks, in its words.
    setCheck([this] {
        QString key = LoginState::emailProblem(email.trimmed());
        if (key.isEmpty())
            key = LoginState::passwordProblem(password);
        if (key.isEmpty())
            return true;
        refuse(i18n::tr(key));
        return false;
    });
    setSaveCall([this] { return signIn(&m_app, email.trimmed(), password); });
}

}  // namespace orvo
