// The counters read from list totals: every request out before the first answer, each with the
// shared scope, its own filters and "limit" "1"; how each kind of answer counts; a failing counter
// that leaves the others standing, on a stand-in list and on the wire.

#include "app_fixture.h"
#include "fake_list_server.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "widgets/list/list_totals.h"

#include <QJsonArray>
#include <QtTest>

using namespace orvo;
using test::FakeListServer;

namespace {

// The log of the development server names the full path, while the options below ask for "/tasks";
// the two spellings mean the same list.
const QString kTasks = QStringLiteral("/api/v1/tasks");

// The envelope holds one row whatever the paging says, so a counter that counted rows instead of
// reading "total" would give 1 and be noticed: 230 and 0 are both expected over this same single
// row.
QJsonObject answerWith(const QJsonValue& pagination)
{
    QJsonObject envelope{{"success", true}, {"data", QJsonArray{QJsonObject{{"id", 1}}}}};
    if (!pagination.isUndefined())
        envelope.insert("pagination", pagination);
    return envelope;
}

// A request logged without a query gives an empty map, and a missing parameter then reads as an
// empty string instead of failing.
QVariantMap queryOf(const QJsonObject& request)
{
    return request.value("query").toObject().toVariantMap();
}

}  // namespace

class ListTotalsTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    // Runs once, before the first test. If the server does not start, Qt Test runs none of the
    // tests, so the others need not check it.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { test::resetApp(); }

    // All requests are on their way before any has been answered; the one that fails is told
    // with its reason, the others count.
    void requestsGoOutTogether()
    {
        FakeListServer server;
        // Answers stay back until release(), which gives the test a moment where everything sent
        // can be counted and nothing has arrived.
        server.hold = true;
        // The queue is served in the order of the calls, and the calls follow the order of the
        // counters: 17 goes to "all", the failure to "paid", 5 to "open".
        server.queued = {FakeListServer::answer(FakeListServer::pageAnswer(17, 1, 1)),
                         FakeListServer::failure(QStringLiteral("Counts are resting")),
                         FakeListServer::answer(FakeListServer::pageAnswer(5, 1, 1))};
        ListTotalsOptions options;
        options.endpoint = QStringLiteral("/orders");
        // Two entries here are meant to lose: "status" gives way to a counter's own status, and
        // "limit" "50" to "1". The counter "all" has no filter, so it keeps "status" "any".
        options.scope = {{"owner", "7"}, {"status", "any"}, {"limit", "50"}};
        options.counters = {{"all", {}}, {"paid", {{"status", "paid"}}}, {"open", {{"status", "open"}, {"kind", "web"}}}};
        options.fetcher = server.fetcher();
        // A QCoro task starts running when it is called, so the calls can be checked right after
        // this line without a turn of the event loop.
        QCoro::Task<ListTotals> load = loadListTotals(options);
        QCOMPARE(server.calls.size(), 3);
        QCOMPARE(server.waiting, 3);
        QVERIFY(!load.isReady());
        for (const FakeListServer::Call& call : server.calls)
            QCOMPARE(call.endpoint, QStringLiteral("/orders"));
        QCOMPARE(server.calls[0].query, (QueryMap{{"owner", "7"}, {"status", "any"}, {"limit", "1"}}));
        QCOMPARE(server.calls[1].query, (QueryMap{{"owner", "7"}, {"status", "paid"}, {"limit", "1"}}));
        QCOMPARE(server.calls[2].query, (QueryMap{{"owner", "7"}, {"status", "open"}, {"kind", "web"}, {"limit", "1"}}));

        server.release();
        const ListTotals totals = test::runTask(std::move(load));
        QCOMPARE(totals.total("all"), std::optional<qint64>(17));
        QCOMPARE(totals.total("paid"), std::nullopt);
        // The fallback is -1 because 0 is a real total and could not be told from a failure.
        QCOMPARE(totals.totalOr("paid", -1), qint64(-1));
        QCOMPARE(totals.total("open"), std::optional<qint64>(5));
        QCOMPARE(totals.failures, (QMap<QString, QString>{{"paid", "Counts are resting"}}));
        QVERIFY(!totals.complete());
        QCOMPARE(totals.total("unknown"), std::nullopt);
    }

    void answers_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("refusal");  // thrown instead of answering
        QTest::addColumn<qint64>("total");     // -1: the counter failed
        QTest::addColumn<QString>("failure");
        // The wording is looked up by its key, so the rows hold in whatever language the texts are
        // loaded.
        const QString broken = i18n::tr(QStringLiteral("common.error"));
        QTest::newRow("a total") << answerWith(QJsonObject{{"total", 230}, {"page", 1}}) << "" << qint64(230) << "";
        QTest::newRow("a total as text") << answerWith(QJsonObject{{"total", "12"}}) << "" << qint64(12) << "";
        // A missing total counts as 0 and is no failure, with or without a paging object; a paging
        // of the wrong type, two rows further down, is a failure.
        QTest::newRow("paging without a total") << answerWith(QJsonObject{{"page", 1}}) << "" << qint64(0) << "";
        QTest::newRow("no paging: a list without pages") << answerWith(QJsonValue::Undefined) << "" << qint64(0) << "";
        QTest::newRow("paging that is no object") << answerWith(QJsonValue("many")) << "" << qint64(-1) << broken;
        // The total of 3 is readable here, yet the counter fails: an answer whose rows are no list
        // is refused as a whole.
        QTest::newRow("rows that are no list")
            << QJsonObject{{"success", true}, {"data", "x"}, {"pagination", QJsonObject{{"total", 3}}}} << "" << qint64(-1) << broken;
        QTest::newRow("refused") << QJsonObject{} << "No right to count" << qint64(-1) << "No right to count";
    }

    void answers()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, refusal);
        QFETCH(qint64, total);
        QFETCH(QString, failure);
        FakeListServer server;
        // The first answer goes to "asked" and varies with the data row; the second goes to
        // "other" and is the same in each, so a change in "other" can only come from its
        // neighbour.
        server.queued = {refusal.isEmpty() ? FakeListServer::answer(answer) : FakeListServer::failure(refusal),
                         FakeListServer::answer(answerWith(QJsonObject{{"total", 4}}))};
        ListTotalsOptions options;
        options.endpoint = QStringLiteral("/things");
        options.counters = {{"asked", {}}, {"other", {{"flag", "on"}}}};
        options.fetcher = server.fetcher();
        const ListTotals totals = test::runTask(loadListTotals(options));
        QCOMPARE(totals.total("asked"), total < 0 ? std::nullopt : std::optional<qint64>(total));
        // value() gives an empty string for a counter that has no entry, which is what the data
        // rows mean by an empty failure.
        QCOMPARE(totals.failures.value("asked"), failure);
        QCOMPARE(totals.total("other"), std::optional<qint64>(4));  // never spoilt by its neighbour
    }

    // On the wire: the requests are in the server's log together while their answers are held
    // back, each with the scope, its filter and "limit" "1"; one fails, the others give the totals
    // the list itself reports.
    void onTheWire()
    {
        QVERIFY(test::resetAndSignIn(m_server));
        // The delay covers three requests, the failure is ordered without a count and hits one of
        // them. Which one depends on the order of arrival, so the checks further down do not name
        // it.
        test::controlOk(m_server, QStringLiteral("delay-next"), {{"ms", 1500}, {"path", "/tasks"}, {"count", 3}});
        test::controlOk(m_server, QStringLiteral("fail-next"),
                        {{"status", 503}, {"path", "/tasks"}, {"body", QJsonObject{{"success", false}, {"error", "Counting is down"}}}});
        ListTotalsOptions options;
        options.endpoint = QStringLiteral("/tasks");
        options.scope = {{"priority", "high"}};
        options.counters = {{"all", {}}, {"pending", {{"status", "pending"}}}, {"done", {{"status", "completed"}}}};
        QCoro::Task<ListTotals> load = loadListTotals(options);
        // Each answer waits 1.5 s: one after the other, only the first would be in the log yet.
        QTRY_COMPARE_WITH_TIMEOUT(test::requestsTo(m_server, kTasks).size(), 3, 1200);
        QVERIFY(!load.isReady());
        const ListTotals totals = test::runTask(std::move(load));

        QStringList statuses;
        // The log has to be read before the comparison further down, which sends requests of its
        // own to the same path.
        for (const QJsonObject& request : test::requestsTo(m_server, kTasks)) {
            const QVariantMap query = queryOf(request);
            QCOMPARE(query.value("limit").toString(), QStringLiteral("1"));
            QCOMPARE(query.value("priority").toString(), QStringLiteral("high"));
            statuses.append(query.value("status").toString());
        }
        // Arrival order is not fixed, so the statuses are sorted. The counter "all" sends no
        // status and reads as an empty string, which sorts first.
        statuses.sort();
        QCOMPARE(statuses, (QStringList{QString(), "completed", "pending"}));

        QCOMPARE(totals.failures.size(), 1);
        QCOMPARE(totals.failures.first(), QStringLiteral("Counting is down"));
        QCOMPARE(totals.totals.size(), 2);
        for (auto it = totals.totals.cbegin(); it != totals.totals.cend(); ++it) {
            // The list is asked again with the same filters but no "limit", to show that asking
            // for one row does not change the total.
            QueryMap query{{"priority", "high"}};
            if (it.key() != QLatin1String("all"))
                query.insert("status", it.key() == QLatin1String("done") ? QStringLiteral("completed") : it.key());
            const QJsonObject page = test::runTask(ApiClient::instance().get(QStringLiteral("/tasks"), query));
            QCOMPARE(it.value(), page.value("pagination").toObject().value("total").toInteger());
            // A page without a total would read as 0 as well, so two zeros would match without
            // proving anything.
            QVERIFY2(it.value() > 0, qPrintable(it.key()));
        }
    }
};

QTEST_MAIN(ListTotalsTest)
#include "test_list_totals.moc"
