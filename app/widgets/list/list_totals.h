#pragma once

// The counters of a row of stat cards, read from a list endpoint: each counter asks the list for
// one row ("limit" "1") narrowed by its own filters and takes the answer's "pagination" "total".
// The requests go out side by side; one that fails leaves its counter out (with the reason) and
// never stops the others.
//
//     ListTotalsOptions counts;
//     counts.endpoint = QStringLiteral("/orders");
//     counts.scope = chipQuery();  // what every counter shares
//     counts.counters = {{QStringLiteral("all"), {}},
//                        {QStringLiteral("paid"), {{QStringLiteral("status"), QStringLiteral("paid")}}}};
//     const LoadTicket ticket = m_countsGuard.begin();
//     QCoro::Task<ListTotals> load = loadListTotals(std::move(counts));
//     const ListTotals totals = co_await std::move(load);
//     if (!ticket)
//         co_return;
//     m_paid = totals.total(QStringLiteral("paid"));  // none when it could not be read

#include "widgets/list/entity_list_state.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// One counter: the caller's name for it and the entries its request adds to the shared scope
// (they win over the scope's entries of the same name).
struct ListCounterDef {
    QString name;
    QueryMap filters;
};

struct ListTotalsOptions {
    QString endpoint;                 // handed to the fetcher unchanged
    QueryMap scope;                   // entries every counter's request carries
    QList<ListCounterDef> counters;
    ListFetcher fetcher;              // ApiClient::get when none (tests hand in a stand-in)
    // Reads an answer's paging when the list answers in a shape of its own; a reader that throws
    // puts the counter in `failures`. The paged rule when none.
    ListReader reader;
};

// What the counters read.
struct ListTotals {
    QMap<QString, qint64> totals;    // the counters that were read
    QMap<QString, QString> failures; // the others, with the text of their failure

    // The total of `name`; none when it failed.
    std::optional<qint64> total(const QString& name) const;
    qint64 totalOr(const QString& name, qint64 fallback) const { return total(name).value_or(fallback); }
    bool complete() const { return failures.isEmpty(); }
};

// The counters of a list with a status field: "total" (every row), then one per status of
// `statuses`, named by the status.
QList<ListCounterDef> statusCounters(const QString& field, const QStringList& statuses);

// The query of one counter: the scope, the counter's filters, and "limit" "1".
QueryMap listCounterQuery(const QueryMap& scope, const ListCounterDef& counter);

// Sends every counter's request at once and completes when all have ended. Never throws: a
// failed request (refused, unreachable, an answer whose paging cannot be read) lands in
// `failures`. An answer without "pagination" counts 0, as a list without paging does.
[[nodiscard]] QCoro::Task<ListTotals> loadListTotals(ListTotalsOptions options);

}  // namespace orvo
