/*
 * Runs a form's save as one coroutine: the check, the server call, then either a kept refusal text
 * or a stored answer. changed() goes out when a view has to redraw, and refused() or saved()
 * follows it with the outcome. RecordSaveState plugs its own check and call into that run, and
 * postOrPut() picks the request by whether a record path is given.
 */
#include "widgets/views/saving_form_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"

#include <exception>

namespace orvo {

SavingFormState::SavingFormState(QObject* parent) : QObject(parent) {}

void SavingFormState::refuse(const QString& text)
{
    m_error = text;
    Q_EMIT changed();
    Q_EMIT refused(text);
}

bool SavingFormState::checkFields(QStringList invalid)
{
    if (invalid != m_refusedFields) {
        m_refusedFields = std::move(invalid);
        Q_EMIT changed();
    }
    return m_refusedFields.isEmpty();
}

QCoro::Task<bool> SavingFormState::save()
{
    if (m_busy || m_saved || !m_call)
        co_return false;
    if (m_check && !m_check())
        co_return false;
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();
    // Taken before the wait, because the form can be destroyed while the request runs; the ticket
    // is then asked before any member is touched again.
    const LoadTicket ticket = m_guard.current();
    std::optional<QString> refusal;
    std::exception_ptr fault;
    QJsonObject answer;
    try {
        QCoro::Task<QJsonObject> call = m_call();
        answer = co_await std::move(call);
    } catch (const ApiException& e) {
        refusal = e.error();
    } catch (...) {
        // Not a failure of the server call: it goes on to the caller, but the form must not stay
        // busy (and so closed to every close) for ever.
        fault = std::current_exception();
    }
    if (!ticket.ownerAlive()) {
        if (fault)
            std::rethrow_exception(fault);
        co_return false;
    }
    // Cleared before the signals below: the view closes its dialog on saved(), and its
    // closeEvent() refuses while busy() is true.
    m_busy = false;
    if (fault) {
        Q_EMIT changed();
        std::rethrow_exception(fault);
    }
    if (refusal) {
        m_error = *refusal;
        Q_EMIT changed();
        Q_EMIT refused(m_error);
        co_return false;
    }
    m_saved = true;
    m_answer = answer;
    Q_EMIT changed();
    Q_EMIT saved(m_answer);
    co_return true;
}

RecordSaveState::RecordSaveState(QString createPath, std::optional<QString> recordPath, QObject* parent)
    : SavingFormState(parent), m_createPath(std::move(createPath)), m_recordPath(std::move(recordPath))
{
    setCheck([this] { return m_body && m_body().has_value(); });
    // The body is asked for a second time here, after the check; if the form gives none by then,
    // an empty object is sent.
    setSaveCall([this] { return postOrPut(m_createPath, m_recordPath, m_body().value_or(QJsonObject())); });
}

QCoro::Task<QJsonObject> postOrPut(QString createPath, std::optional<QString> recordPath, QJsonObject body)
{
    const QJsonValue sent(body);
    if (recordPath) {
        QCoro::Task<QJsonObject> call = ApiClient::instance().put(*recordPath, sent);
        co_return co_await std::move(call);
    }
    QCoro::Task<QJsonObject> call = ApiClient::instance().post(createPath, sent);
    co_return co_await std::move(call);
}

}  // namespace orvo
