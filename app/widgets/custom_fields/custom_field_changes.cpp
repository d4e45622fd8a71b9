/*
 * Sends custom-field definition changes to the server and keeps the definitions cache in step with
 * them. The save and delete coroutines drop the cached entity type once the call has succeeded.
 * failureOf turns an ApiException into a message, and applyDefinitionChange builds on it to run a
 * whole edit: change, owner check, then error callback or reload.
 */
#include "widgets/custom_fields/custom_field_changes.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "models/json_readers.h"
#include "widgets/custom_fields/custom_fields_cache.h"

namespace orvo {

namespace {
QString pathOf(qint64 id)
{
    return QStringLiteral("/custom-fields/") + QString::number(id);
}
}  // namespace

QCoro::Task<QJsonObject> saveCustomField(QString entityType, std::optional<qint64> id, QJsonObject body)
{
    // Only a new definition carries its entity type; a change is addressed by the id in its path.
    if (!id)
        body.insert(QStringLiteral("entity_type"), entityType);
    const QJsonValue sent = body;
    QCoro::Task<QJsonObject> call = id ? ApiClient::instance().put(pathOf(*id), sent)
                                       : ApiClient::instance().post(QStringLiteral("/custom-fields"), sent);
    const QJsonObject answer = co_await std::move(call);
    // Reached only when the call did not throw, so a failed change leaves the cache as it was.
    CustomFieldsCache::invalidate(entityType);
    co_return answer;
}

QCoro::Task<> updateCustomField(QString entityType, qint64 id, QJsonObject body)
{
    // Passing an id always takes the put branch. The answer is dropped to give the plain Task<>
    // that failureOf takes.
    QCoro::Task<QJsonObject> call = saveCustomField(entityType, id, body);
    co_await std::move(call);
}

QCoro::Task<> deleteCustomField(QString entityType, qint64 id)
{
    QCoro::Task<QJsonObject> call = ApiClient::instance().del(pathOf(id));
    co_await std::move(call);
    CustomFieldsCache::invalidate(entityType);
}

QCoro::Task<std::optional<QString>> failureOf(QCoro::Task<> change)
{
    try {
        // Only ApiException becomes a message; other exceptions pass on to the awaiting caller.
        co_await std::move(change);
    } catch (const ApiException& e) {
        co_return e.error();
    }
    co_return std::nullopt;
}

QCoro::Task<> applyDefinitionChange(LoadTicket ticket, QCoro::Task<> change, std::function<void(const QString&)> onFailure,
                                    std::function<QCoro::Task<>()> reload)
{
    QCoro::Task<std::optional<QString>> outcome = failureOf(std::move(change));
    const std::optional<QString> failed = co_await std::move(outcome);
    // The owner may have gone during the await, so this check must come before either callback.
    // The change itself is not undone.
    if (!ticket.ownerAlive())
        co_return;
    if (failed) {
        onFailure(*failed);
        co_return;
    }
    QCoro::Task<> reloading = reload();
    co_await std::move(reloading);
}

QStringList splitOptions(const QString& text, QChar separator)
{
    QStringList options;
    // With ',' as separator, "a, ,b " gives "a" and "b".
    for (const QString& piece : text.split(separator)) {
        const QString option = piece.trimmed();
        if (!option.isEmpty())
            options.append(option);
    }
    return options;
}

qint64 sortOrderOf(const QString& text)
{
    return parseIntText(text.trimmed()).value_or(0);
}

}  // namespace orvo
