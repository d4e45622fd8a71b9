/*
 * Runs one form save at a time, as a PUT when there is a row address and a POST otherwise, and
 * keeps the busy flag and refusal text for listeners to read on changed().
 */
#include "screens/catalogue/reference_save_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"

namespace orvo {

ReferenceSaveState::ReferenceSaveState(QString createPath, std::optional<QString> rowPath, QObject* parent)
    : QObject(parent), m_createPath(std::move(createPath)), m_rowPath(std::move(rowPath))
{
}

QCoro::Task<bool> ReferenceSaveState::save(QJsonObject body)
{
    if (m_busy)
        co_return false;
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();
    const LoadTicket ticket = m_guard.current();
    std::optional<QString> refusal;
    try {
        const QJsonValue sent(body);
        if (m_rowPath) {
            auto call = ApiClient::instance().put(*m_rowPath, sent);
            co_await std::move(call);
        } else {
            auto call = ApiClient::instance().post(m_createPath, sent);
            co_await std::move(call);
        }
    } catch (const ApiException& e) {
        refusal = e.error();
    }
    // This object may have been destroyed during the request. The refusal therefore waits in a
    // local, and no member is touched before this check.
    if (!ticket.ownerAlive())
        co_return false;
    m_busy = false;
    if (refusal) {
        m_error = *refusal;
        // Busy is already cleared and the text stored, so handlers see a finished save.
        Q_EMIT refused(m_error);
    }
    Q_EMIT changed();
    co_return !refusal;
}

}  // namespace orvo
