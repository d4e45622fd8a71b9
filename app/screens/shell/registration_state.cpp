/*
 * Runs the two requests of a registration, asking for a code and then verifying it, and keeps the
 * step, busy flag and texts a view draws from. Both take the same path: refuse while busy, copy
 * the input, start(), await the call, then finish(), with changed() telling the view to read the
 * state again.
 */
#include "screens/shell/registration_state.h"

#include "api/api_exception.h"
#include "models/json_readers.h"

namespace orvo {

RegistrationState::RegistrationState(QObject* parent) : QObject(parent) {}

void RegistrationState::setCode(const QString& code)
{
    m_code = code.left(kCodeLength);
}

void RegistrationState::start()
{
    m_busy = true;
    m_errorText.reset();
    Q_EMIT changed();
}

QCoro::Task<> RegistrationState::sendOtp(QString channel)
{
    if (m_busy)
        co_return;
    const LoadTicket ticket = m_guard.begin();
    // The request works on a copy, so typing into `details` meanwhile doesn't alter what is sent.
    RegistrationDetails sent = details;
    start();
    m_message.reset();
    QJsonObject answer;
    std::optional<QString> failure;
    try {
        QCoro::Task<QJsonObject> answerCall = login_api::sendOtp(sent, channel);
        answer = co_await std::move(answerCall);
    } catch (const ApiException& e) {
        failure = e.error();
    }
    // Whether this object still lives is tested first, since finish() writes its members. After a
    // failure the step and the earlier verification stay as they were.
    if (!ticket.ownerAlive() || !finish(failure))
        co_return;
    m_verificationId = asInt(answer.value(QStringLiteral("verificationId")));
    m_step = 1;
    const QString message = asString(answer.value(QStringLiteral("message")));
    if (!message.isEmpty())
        m_message = message;
    Q_EMIT changed();
}

QCoro::Task<> RegistrationState::verify()
{
    if (m_busy)
        co_return;
    const LoadTicket ticket = m_guard.begin();
    RegistrationDetails sent = details;
    const qint64 id = m_verificationId.value_or(0);
    QString code = m_code;
    start();
    std::optional<QString> failure;
    try {
        QCoro::Task<QJsonObject> verifyTask = login_api::verify(sent, id, code);
        co_await std::move(verifyTask);
    } catch (const ApiException& e) {
        failure = e.error();
    }
    if (!ticket.ownerAlive() || !finish(failure))
        co_return;
    // Emitted before verified(), whose listener may close the dialog that owns this object. The
    // account comes from the copy that was sent, not from `details`, which may have changed.
    Q_EMIT changed();
    Q_EMIT verified(sent.email.trimmed(), sent.password);
}

bool RegistrationState::finish(const std::optional<QString>& failure)
{
    m_busy = false;
    m_errorText = failure;
    if (failure)
        Q_EMIT changed();
    return !failure;
}

}  // namespace orvo
