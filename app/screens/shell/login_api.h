#pragma once

// The sign-in screen's server calls besides the sign-in itself (which the signed-in state makes):
// a temporary password, and registration by one-time code.

#include "utils/ordered_json.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

namespace orvo {

// What a new account is registered with. Both registration requests send these six, built by
// registrationPayload(), so that the code is checked against exactly the details it was sent for.
struct RegistrationDetails {
    QString firstName;
    QString lastName;
    QString email;
    QString companyName;
    QString password;  // sent as typed
    QString phone;
};

// The six keys in the interface's order; every value but the password trimmed.
OrderedJsonObject registrationPayload(const RegistrationDetails& details);

struct ForgotPasswordDetails {
    QString email;
    QString firstName;
    QString lastName;
    QString phone;
};

// "email", "first_name", "last_name", "phone", each trimmed.
OrderedJsonObject forgotPasswordBody(const ForgotPasswordDetails& details);

namespace login_api {

[[nodiscard]] QCoro::Task<QJsonObject> forgotPassword(ForgotPasswordDetails details);
// `channel` is "sms" or "email".
[[nodiscard]] QCoro::Task<QJsonObject> sendOtp(RegistrationDetails details, QString channel);
[[nodiscard]] QCoro::Task<QJsonObject> verify(RegistrationDetails details, qint64 verificationId, QString code);

}  // namespace login_api

}  // namespace orvo
