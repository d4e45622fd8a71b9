/*
 * Turns the sign-in screen's form details into JSON bodies and posts them to the server. The body
 * builders are plain functions; the three calls in login_api pick a path, add what is particular
 * to them and share postWithoutSession(), whose JSON answer they pass back unchanged.
 */
#include "screens/shell/login_api.h"

#include "api/api_client.h"

namespace orvo {

// The password alone is left as typed, since spaces at its ends may be part of it.
OrderedJsonObject registrationPayload(const RegistrationDetails& details)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("first_name"), details.firstName.trimmed())
        .insert(QStringLiteral("last_name"), details.lastName.trimmed())
        .insert(QStringLiteral("email"), details.email.trimmed())
        .insert(QStringLiteral("company_name"), details.companyName.trimmed())
        .insert(QStringLiteral("password"), details.password)
        .insert(QStringLiteral("phone"), details.phone.trimmed());
    return body;
}

OrderedJsonObject forgotPasswordBody(const ForgotPasswordDetails& details)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("email"), details.email.trimmed())
        .insert(QStringLiteral("first_name"), details.firstName.trimmed())
        .insert(QStringLiteral("last_name"), details.lastName.trimmed())
        .insert(QStringLiteral("phone"), details.phone.trimmed());
    return body;
}

namespace login_api {

namespace {

// The calls of the sign-in screen go without a session: a 401 is their own answer.
[[nodiscard]] QCoro::Task<QJsonObject> postWithoutSession(QString path, OrderedJsonObject body)
{
    RequestOptions options;
    // Sent as ready-made text, which keeps the keys in the order they were inserted.
    options.jsonText = body.toJson();
    options.withoutSession = true;
    QCoro::Task<QJsonObject> call = ApiClient::instance().request(QStringLiteral("POST"), std::move(path), std::move(options));
    co_return co_await std::move(call);
}

}  // namespace

// Like the other calls here, it takes its arguments by value: a coroutine can outlive the caller's
// variables, and its copies stay alive in its own frame until it finishes.
QCoro::Task<QJsonObject> forgotPassword(ForgotPasswordDetails details)
{
    OrderedJsonObject body = forgotPasswordBody(details);
    QString path = QStringLiteral("/auth/forgot-password");
    QCoro::Task<QJsonObject> call = postWithoutSession(path, body);
    co_return co_await std::move(call);
}

QCoro::Task<QJsonObject> sendOtp(RegistrationDetails details, QString channel)
{
    OrderedJsonObject body = registrationPayload(details);
    // Added after the six shared keys, so the registration details keep the same form in both
    // requests.
    body.insert(QStringLiteral("channel"), channel);
    QString path = QStringLiteral("/register/send-otp");
    QCoro::Task<QJsonObject> call = postWithoutSession(path, body);
    co_return co_await std::move(call);
}

QCoro::Task<QJsonObject> verify(RegistrationDetails details, qint64 verificationId, QString code)
{
    OrderedJsonObject body = registrationPayload(details);
    // The id goes out as a number and the code as trimmed text, so a pasted " 0421 " becomes
    // "0421" and keeps its leading zero.
    body.insert(QStringLiteral("verificationId"), verificationId)
        .insert(QStringLiteral("otp"), code.trimmed());
    QString path = QStringLiteral("/register/verify");
    QCoro::Task<QJsonObject> call = postWithoutSession(path, body);
    co_return co_await std::move(call);
}

}  // namespace login_api

}  // namespace orvo
