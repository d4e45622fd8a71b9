/*
 * Fetches the custom field definitions of an entity type and keeps them in a process-wide table
 * until clear(). load() answers from the table when it can and otherwise asks the server, filters
 * and sorts the rows, and stores the result.
 */
#include "state/custom_fields_cache.h"

#include "api/api_client.h"

#include <QHash>
#include <QJsonArray>

#include <algorithm>
#include <exception>

namespace orvo {

namespace {

QHash<QString, QList<CustomFieldDef>>& store()
{
    static QHash<QString, QList<CustomFieldDef>> kept;
    return kept;
}

}  // namespace

QCoro::Task<QList<CustomFieldDef>> CustomFieldsCache::load(QString entityType)
{
    if (const auto it = store().constFind(entityType); it != store().constEnd())
        co_return *it;
    const std::optional<QueryMap> query = QueryMap{{QStringLiteral("entity_type"), entityType}};
    const QString path = QStringLiteral("/custom-fields");
    try {
        auto request = ApiClient::instance().get(path, query);
        const QJsonObject envelope = co_await std::move(request);
        QList<CustomFieldDef> defs;
        for (const QJsonValue& row : envelope.value(QStringLiteral("data")).toArray()) {
            if (!row.isObject())
                continue;
            CustomFieldDef def = CustomFieldDef::fromJson(row.toObject());
            if (def.isActive && !def.fieldName.isEmpty())
                defs.append(std::move(def));
        }
        // A stable sort keeps the server's order among equals: sort orders 2, 1, 1 come out as
        // second, third, first row.
        std::stable_sort(defs.begin(), defs.end(),
                         [](const CustomFieldDef& a, const CustomFieldDef& b) { return a.sortOrder < b.sortOrder; });
        // An empty list is stored too and later counts as a hit.
        store().insert(entityType, defs);
        co_return defs;
    } catch (const std::exception& e) {
        qInfo("orvo: custom fields of %s not loaded: %s", qPrintable(entityType), e.what());
    }
    // A failure stores nothing, so the next load() asks again. The result is empty unless another
    // load filled the entry during the wait.
    co_return kept(entityType);
}

QList<CustomFieldDef> CustomFieldsCache::kept(const QString& entityType) { return store().value(entityType); }

void CustomFieldsCache::clear() { store().clear(); }

}  // namespace orvo
