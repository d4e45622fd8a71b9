/*
 * Loads the batch list, its counts and the items of one batch, and reports the results by signals.
 * The list runs through EntityListState, whose afterLoad hook calls loadStats() so that counts and
 * rows stay in step. loadStats() and openDetail() each take a ticket before waiting and test it
 * afterwards, so an outdated answer changes nothing.
 */
#include "screens/admin/change_batches_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "utils/spawn.h"

#include <QJsonArray>

namespace orvo {

namespace {

const QString kEndpoint = QStringLiteral("/change-batches");

}  // namespace

ChangeBatchesState::ChangeBatchesState(QObject* parent) : QObject(parent)
{
    EntityListStateOptions options = listOptions();
    options.afterLoad = [this]() { return loadStats(); };
    m_list = new EntityListState(std::move(options), this);
    // The counts do not wait for the list. The guards are member initializers, so they exist
    // before this call uses one.
    spawn(loadStats());
}

EntityListStateOptions ChangeBatchesState::listOptions()
{
    EntityListStateOptions options;
    options.endpoint = kEndpoint;
    options.searchable = true;
    options.paginated = true;
    options.pageSize = 25;
    options.filterParam = QStringLiteral("status");
    for (const QString& status : {QStringLiteral("completed"), QStringLiteral("partial"), QStringLiteral("failed"),
                                  QStringLiteral("pending")})
        options.quickFilters.append({i18n::tr(QStringLiteral("rec.") + status), status});
    return options;
}

// Replaces the filters alone; the current options also carry the afterLoad hook, which
// listOptions() does not set.
void ChangeBatchesState::relabel()
{
    EntityListStateOptions options = m_list->options();
    options.quickFilters = listOptions().quickFilters;
    m_list->setOptions(std::move(options));
}

QCoro::Task<> ChangeBatchesState::loadStats()
{
    // Two loads may overlap (the page's own and the list's first); the newest answer wins.
    const LoadTicket ticket = m_statsLoad.begin();
    QJsonObject answer;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(kEndpoint + QStringLiteral("/stats"));
        answer = co_await std::move(call);
    } catch (const ApiException&) {
        co_return;  // the cards stay as they were
    }
    if (!ticket)
        co_return;
    // Stored before the signal, since the screen reads stats() in its handler. A missing `data`
    // gives an empty object, which still counts as an answer.
    m_stats = answer.value(QStringLiteral("data")).toObject();
    Q_EMIT statsChanged();
}

QCoro::Task<> ChangeBatchesState::openDetail(QJsonObject row)
{
    const LoadTicket ticket = m_detail.begin();
    // Id 42 gives "/change-batches/42/items".
    const QString path = kEndpoint + QLatin1Char('/') + QString::number(asInt(row.value(QStringLiteral("id")))) + QStringLiteral("/items");
    QJsonObject answer;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(path);
        answer = co_await std::move(call);
    } catch (const ApiException& e) {
        // A failure is reported only if this is still the batch being waited for.
        if (ticket)
            Q_EMIT notice(e.error());
        co_return;
    }
    if (!ticket)
        co_return;
    // Missing or null is accepted for both: the tapped row then stands in for the batch, and the
    // items are an empty list.
    const QJsonValue batch = answer.value(QStringLiteral("batch"));
    const QJsonValue items = answer.value(QStringLiteral("items"));
    // A malformed answer shows nothing.
    if ((!batch.isUndefined() && !batch.isNull() && !batch.isObject()) || (!items.isUndefined() && !items.isNull() && !items.isArray()))
        co_return;
    QList<QJsonObject> records;
    for (const QJsonValue& item : items.toArray()) {
        // Entries that are not objects are left out, and the rest are still shown.
        if (item.isObject())
            records.append(item.toObject());
    }
    Q_EMIT detailReady(batch.isObject() ? batch.toObject() : row, records);
}

}  // namespace orvo
