/*
 * Holds the rows of one entity type and changes them over the API. load() replaces the list as a
 * whole, setActive() alters the row before the server answers and undoes that on failure, and
 * remove() has the list loaded again.
 */
#include "widgets/custom_fields/custom_fields_inline_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "models/json_readers.h"
#include "widgets/custom_fields/custom_field_changes.h"

#include <QJsonArray>

namespace orvo {

CustomFieldsInlineState::CustomFieldsInlineState(QString entityType, QObject* parent)
    : QObject(parent), m_entityType(std::move(entityType))
{
}

QCoro::Task<> CustomFieldsInlineState::load()
{
    // Taken before the wait and tested after it. When it no longer holds, the coroutine ends
    // without touching a member, which is why rows and error are collected in locals.
    const LoadTicket ticket = m_loads.begin();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    QList<QJsonObject> rows;
    std::optional<QString> error;
    try {
        const QueryMap query{{QStringLiteral("entity_type"), m_entityType}};
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(QStringLiteral("/custom-fields/all"), query);
        const QJsonObject answer = co_await std::move(call);
        for (const QJsonValue& element : answer.value(QStringLiteral("data")).toArray()) {
            if (element.isObject())
                rows.append(element.toObject());
        }
    } catch (const ApiException& e) {
        error = e.error();
    }
    if (!ticket)
        co_return;
    m_loading = false;
    m_error = error;
    // A failed load keeps the earlier rows.
    if (!error)
        m_rows = rows;
    Q_EMIT changed();
}

QCoro::Task<> CustomFieldsInlineState::applyAndReload(QCoro::Task<> change)
{
    const auto onFailure = [this](const QString& text) { Q_EMIT message(text); };
    const auto reload = [this] { return load(); };
    QCoro::Task<> applied = applyDefinitionChange(m_loads.current(), std::move(change), onFailure, reload);
    co_await std::move(applied);
}

void CustomFieldsInlineState::setRowActive(qint64 id, bool active)
{
    for (QJsonObject& row : m_rows) {
        if (asInt(row.value(QStringLiteral("id"))) == id)
            row.insert(QStringLiteral("is_active"), active);
    }
    Q_EMIT changed();
}

// The caller passes the opposite of what the row shows, so undoing a failed change can simply set
// !active. The ticket is asked whether the owner still lives before any member is used after the
// wait.
QCoro::Task<> CustomFieldsInlineState::setActive(qint64 id, bool active)
{
    const LoadTicket ticket = m_loads.current();
    setRowActive(id, active);
    const QJsonObject body{{QStringLiteral("is_active"), active}};
    QCoro::Task<> change = updateCustomField(m_entityType, id, body);
    QCoro::Task<std::optional<QString>> outcome = failureOf(std::move(change));
    const std::optional<QString> failed = co_await std::move(outcome);
    if (!failed || !ticket.ownerAlive())
        co_return;
    setRowActive(id, !active);
    Q_EMIT message(*failed);
}

QCoro::Task<> CustomFieldsInlineState::remove(qint64 id)
{
    QCoro::Task<> change = deleteCustomField(m_entityType, id);
    QCoro::Task<> applyAndReloadTask = applyAndReload(std::move(change));
    co_await std::move(applyAndReloadTask);
}

}  // namespace orvo
