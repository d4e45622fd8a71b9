/*
 * Reads several totals from one list endpoint with one request per counter, and files each outcome
 * under the counter's name as a total or a failure text. The names must differ, since a later
 * result replaces an earlier one of the same name.
 */
#include "widgets/list/list_totals.h"

#include "api/call_failure.h"
#include "models/paged.h"

#include <exception>
#include <vector>

namespace orvo {

std::optional<qint64> ListTotals::total(const QString& name) const
{
    const auto found = totals.constFind(name);
    if (found == totals.constEnd())
        return std::nullopt;
    return *found;
}

QList<ListCounterDef> statusCounters(const QString& field, const QStringList& statuses)
{
    // Field "status" with the status "paid" gives "total" without filters, then "paid" with
    // status=paid.
    QList<ListCounterDef> counters{{QStringLiteral("total"), {}}};
    for (const QString& status : statuses)
        counters.append({status, {{field, status}}});
    return counters;
}

QueryMap listCounterQuery(const QueryMap& scope, const ListCounterDef& counter)
{
    QueryMap query = scope;
    // Later inserts replace earlier ones: a scope with status=open and a filter status=paid asks
    // for paid, and neither can change the limit.
    query.insert(counter.filters);
    query.insert(QStringLiteral("limit"), QStringLiteral("1"));
    return query;
}

QCoro::Task<ListTotals> loadListTotals(ListTotalsOptions options)
{
    const ListFetcher fetcher = options.fetcher ? options.fetcher : ListFetcher(fetchListFromServer);
    // Every request is on its way before the first answer is awaited.
    std::vector<QCoro::Task<QJsonObject>> calls;
    calls.reserve(size_t(options.counters.size()));
    for (const ListCounterDef& counter : std::as_const(options.counters)) {
        QueryMap query = listCounterQuery(options.scope, counter);
        calls.push_back(fetcher(options.endpoint, std::move(query)));
    }
    ListTotals read;
    for (size_t i = 0; i < calls.size(); ++i) {
        const QString name = options.counters.at(qsizetype(i)).name;
        // Caught inside the loop, so after a failure the remaining calls are still awaited.
        try {
            const QJsonObject answer = co_await std::move(calls[i]);
            read.totals.insert(name, (options.reader ? options.reader(answer) : readPagedRows(answer)).total);
        } catch (const std::exception&) {
            read.failures.insert(name, failureText(std::current_exception()));
        }
    }
    co_return read;
}

}  // namespace orvo
