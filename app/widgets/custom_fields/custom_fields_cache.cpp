/*
 * Keeps the active custom-field definitions of each entity type in one process-wide store. load()
 * answers from the store or asks the server, filters and sorts the answer, and stores it only if
 * no clear() came in between. It also makes sure that a sign-out empties the store.
 */
#include "widgets/custom_fields/custom_fields_cache.h"

#include "api/api_client.h"
#include "state/app_state.h"

#include <QHash>
#include <QJsonArray>
#include <QPointer>

#include <algorithm>
#include <exception>

namespace orvo {

namespace {

struct CacheData {
    QHash<QString, QList<CustomFieldDef>> lists;
    // Raised by clear(): an answer that set out before it is not stored.
    quint64 generation = 0;
    // The signed-in state whose sign-outs empty the cache (a test may replace it).
    QPointer<AppState> watched;
};

CacheData& data()
{
    static CacheData cache;
    return cache;
}

void watchSignOut()
{
    CacheData& cache = data();
    AppState* state = &AppState::instance();
    // Every load() comes through here, so without this check each would add one more connection.
    // The QPointer turns null when the state is destroyed, so its replacement gets connected.
    if (cache.watched == state)
        return;
    cache.watched = state;
    QObject::connect(state, &AppState::changed, state, [state] {
        if (state->status() != AuthStatus::signedIn)
            CustomFieldsCache::clear();
    });
}

}  // namespace

std::optional<QList<CustomFieldDef>> activeDefinitionsOf(const QJsonObject& answer)
{
    const QJsonValue list = answer.value(QStringLiteral("data"));
    // A missing or null "data" passes and becomes an empty list through toArray(); a text, number
    // or object gives nullopt, which load() does not store.
    if (!list.isUndefined() && !list.isNull() && !list.isArray())
        return std::nullopt;
    QList<CustomFieldDef> defs;
    for (const QJsonValue& element : list.toArray()) {
        if (!element.isObject())
            continue;
        CustomFieldDef def = CustomFieldDef::fromJson(element.toObject());
        if (def.isActive)
            defs.append(std::move(def));
    }
    // Must be a stable sort: A, B, C with orders 2, 1, 1 become B, C, A, never C, B, A.
    std::stable_sort(defs.begin(), defs.end(),
                     [](const CustomFieldDef& a, const CustomFieldDef& b) { return a.sortOrder < b.sortOrder; });
    return defs;
}

QCoro::Task<QList<CustomFieldDef>> CustomFieldsCache::load(QString entityType)
{
    watchSignOut();
    CacheData& cache = data();
    if (const auto held = cache.lists.constFind(entityType); held != cache.lists.constEnd())
        co_return *held;
    // Taken before the wait. If it was 3 and a clear() during the request made it 4, the answer is
    // neither stored nor returned.
    const quint64 generation = cache.generation;
    std::optional<QList<CustomFieldDef>> read;
    try {
        const QueryMap query{{QStringLiteral("entity_type"), entityType}};
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(QStringLiteral("/custom-fields"), query);
        const QJsonObject answer = co_await std::move(call);
        read = activeDefinitionsOf(answer);
    } catch (const std::exception&) {
        // Reported by nobody: the screens show no custom fields until a later load succeeds.
    }
    CacheData& after = data();
    if (read && after.generation == generation) {
        after.lists.insert(entityType, *read);
        co_return *read;
    }
    // Reached after a failure, an unusable answer or a clear(). value() gives what another load
    // may have stored meanwhile, else an empty list.
    co_return after.lists.value(entityType);
}

void CustomFieldsCache::invalidate(const QString& entityType)
{
    data().lists.remove(entityType);
}

void CustomFieldsCache::clear()
{
    CacheData& cache = data();
    cache.lists.clear();
    ++cache.generation;
}

bool CustomFieldsCache::holds(const QString& entityType)
{
    return data().lists.contains(entityType);
}

}  // namespace orvo
