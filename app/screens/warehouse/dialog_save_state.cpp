/*
 * Runs one save request at a time and turns its outcome into a busy flag, an error text and a
 * bool. A subclass's save() can first pass its field check through acceptFields() or report a
 * failed check with refuse(), and then await send(). Each of them emits changed() after altering
 * the state, so a listener reads consistent values.
 */
#include "screens/warehouse/dialog_save_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"

#include <optional>

namespace orvo {

DialogSaveState::DialogSaveState(QObject* parent) : QObject(parent) {}

void DialogSaveState::refuse(const QString& text)
{
    m_error = text;
    Q_EMIT changed();
}

// The signal is sent when the list differs from the last one. With "quantity" refused twice in a
// row the second call is silent and returns false; a following empty list emits and returns true.
bool DialogSaveState::acceptFields(QStringList invalid)
{
    if (invalid != m_refused) {
        m_refused = std::move(invalid);
        Q_EMIT changed();
    }
    return m_refused.isEmpty();
}

QCoro::Task<bool> DialogSaveState::send(Method method, QString path, QJsonObject body)
{
    // A second call during a running save returns false and leaves error() alone, so false by
    // itself doesn't mean the server refused.
    if (m_busy)
        co_return false;
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();
    const LoadTicket ticket = m_guard.current();
    // The text waits in a local because the object may be gone when the request ends. An optional
    // also lets a refusal with an empty text count as a refusal.
    std::optional<QString> refusal;
    try {
        const QJsonValue sent(body);
        if (method == Method::post) {
            auto call = ApiClient::instance().post(path, sent);
            co_await std::move(call);
        } else {
            auto call = ApiClient::instance().put(path, sent);
            co_await std::move(call);
        }
    } catch (const ApiException& e) {
        refusal = e.error();
    }
    // The owner can be destroyed while the request runs, so no member may be touched after the
    // await until this check has passed.
    if (!ticket.ownerAlive())
        co_return false;
    m_busy = false;
    if (refusal)
        m_error = *refusal;
    Q_EMIT changed();
    co_return !refusal;
}

}  // namespace orvo
