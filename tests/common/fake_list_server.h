#pragma once

// A stand-in for the server behind a list page: records every query, answers with pages of
// numbered rows (or with what a test queued), and can hold its answers until the test releases
// them, so that loads can be caught while they run.

#include "api/api_exception.h"
#include "widgets/list/entity_list_state.h"

#include <QCoroSignal>
#include <QJsonArray>
#include <QObject>

#include <optional>

namespace orvo::test {

class FakeListServer : public QObject {
    Q_OBJECT
public:
    struct Call {
        QString endpoint;
        QueryMap query;
    };
    struct Answer {
        QJsonObject envelope;
        std::optional<QString> error;  // thrown as ApiException
    };

    QList<Call> calls;
    QList<Answer> queued;  // used first, in order
    qint64 total = 100;    // rows of the default list
    bool hold = false;     // answers wait for release()
    int waiting = 0;

    ListFetcher fetcher()
    {
        return [this](QString endpoint, QueryMap query) { return fetch(std::move(endpoint), std::move(query)); };
    }

    // Lets every held answer go.
    void release() { Q_EMIT released(); }

    QueryMap lastQuery() const { return calls.isEmpty() ? QueryMap{} : calls.last().query; }
    QString lastPage() const { return lastQuery().value(QStringLiteral("page")); }

    // A page of rows {"id": n, "name": "Row n"} of a list of `total` rows.
    static QJsonObject pageAnswer(qint64 total, qint64 page, qint64 limit)
    {
        QJsonArray rows;
        for (qint64 id = (page - 1) * limit + 1; id <= std::min(total, page * limit); ++id)
            rows.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), QStringLiteral("Row %1").arg(id)}});
        const qint64 pages = std::max<qint64>(1, (total + limit - 1) / limit);
        return {{QStringLiteral("success"), true},
                {QStringLiteral("data"), rows},
                {QStringLiteral("pagination"),
                 QJsonObject{{QStringLiteral("page"), page}, {QStringLiteral("pages"), pages}, {QStringLiteral("total"), total}}}};
    }

    static Answer failure(const QString& message) { return {{}, message}; }
    static Answer answer(QJsonObject envelope) { return {std::move(envelope), std::nullopt}; }

Q_SIGNALS:
    void released();

private:
    QCoro::Task<QJsonObject> fetch(QString endpoint, QueryMap query)
    {
        calls.append({endpoint, query});
        Answer reply;
        if (!queued.isEmpty()) {
            reply = queued.takeFirst();
        } else {
            const qint64 page = query.value(QStringLiteral("page"), QStringLiteral("1")).toLongLong();
            const qint64 limit = query.value(QStringLiteral("limit"), QStringLiteral("25")).toLongLong();
            reply = answer(pageAnswer(total, page, limit));
        }
        if (hold) {
            ++waiting;
            auto go = qCoro(this, &FakeListServer::released);
            co_await go;
            --waiting;
        }
        if (reply.error)
            throw ApiException(*reply.error, 500);
        co_return reply.envelope;
    }
};

}  // namespace orvo::test
