// The call log's state against the stand-in: what each load asks for (page, limit, trimmed search,
// direction, filter values), what narrows the statistics, the panel's fields by right, the export's
// name and query, a filter changed while a slow page loads, a burst of call events, and a failed
// further page that waits for Retry.

#include "app_fixture.h"
#include "calls_fixture.h"
#include "fake_clock.h"
#include "task_runner.h"

#include "i18n/l10n.h"
#include "platform/platform.h"
#include "screens/telephony/calls_state.h"
#include "services/realtime.h"
#include "widgets/list/entity_list_state.h"

#include <QSignalSpy>
#include <QtTest>

using namespace orvo;

namespace {

#define L QStringLiteral

QVariantMap mapOf(std::initializer_list<std::pair<QString, QString>> entries)
{
    QVariantMap map;
    for (const auto& [key, value] : entries)
        map.insert(key, value);
    return map;
}

// The query of the last request to `path`; empty before there is one.
QVariantMap lastQuery(test::DevServer& server, const QString& path)
{
    const QList<QJsonObject> sent = test::requestsTo(server, path);
    return sent.isEmpty() ? QVariantMap() : test::queryMapOf(sent.last());
}

const QString kList = QStringLiteral("/api/v1/calls");
const QString kStats = QStringLiteral("/api/v1/calls/stats");

QStringList keysOf(const QList<FilterFieldDef>& fields)
{
    QStringList keys;
    for (const FilterFieldDef& f : fields)
        keys.append(f.key);
    return keys;
}

}  // namespace

class CallsStateTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    static void waitIdle(CallsState& state)
    {
        QTRY_VERIFY(state.list()->started() && !state.list()->loading());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { QVERIFY(test::resetCalls(m_server)); }

    // Every load asks for "/calls" with its page, 25 rows, the trimmed search, the chip and the
    // panel's values; the statistics hear only of the dates and the operator.
    void queries_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QVariantMap>("filters");
        QTest::addColumn<QVariantMap>("list");
        QTest::addColumn<QVariantMap>("stats");
        QTest::newRow("nothing chosen") << "" << "" << QVariantMap() << mapOf({{"page", "1"}, {"limit", "25"}}) << QVariantMap();
        QTest::newRow("search trimmed, chip")
            << "  +37499123456 " << "inbound" << QVariantMap()
            << mapOf({{"page", "1"}, {"limit", "25"}, {"search", "+37499123456"}, {"direction", "inbound"}}) << QVariantMap();
        QTest::newRow("blank search sends none") << "   " << "" << QVariantMap() << mapOf({{"page", "1"}, {"limit", "25"}})
                                                 << QVariantMap();
        QTest::newRow("every panel value; the statistics take three")
            << "Hello" << "outbound"
            << mapOf({{"status", "missed"}, {"pbx_account_id", "2"}, {"user_id", "1"}, {"date_from", "2025-01-01"},
                      {"date_to", "2035-12-31"}})
            << mapOf({{"page", "1"}, {"limit", "25"}, {"search", "Hello"}, {"direction", "outbound"}, {"status", "missed"},
                      {"pbx_account_id", "2"}, {"user_id", "1"}, {"date_from", "2025-01-01"}, {"date_to", "2035-12-31"}})
            << mapOf({{"user_id", "1"}, {"date_from", "2025-01-01"}, {"date_to", "2035-12-31"}});
    }
    void queries()
    {
        QFETCH(QString, search);
        QFETCH(QString, direction);
        QFETCH(QVariantMap, filters);
        QFETCH(QVariantMap, list);
        QFETCH(QVariantMap, stats);
        CallsState state;
        state.start();
        waitIdle(state);
        QTRY_VERIFY(state.stats());
        state.list()->setSearchText(search);
        if (!direction.isEmpty())
            state.chooseDirection(direction);
        if (!filters.isEmpty()) {
            FilterValues values;
            for (auto it = filters.cbegin(); it != filters.cend(); ++it)
                values.set(it.key(), it.value().toString());
            state.list()->applyFilters(values);
        }
        QTRY_VERIFY(!state.list()->searchPending());
        waitIdle(state);
        QTRY_COMPARE(lastQuery(m_server, kList), list);
        QVERIFY(!test::requestsTo(m_server, kStats).isEmpty());
        QTRY_COMPARE(lastQuery(m_server, kStats), stats);
        QVariantMap params = list;
        params.remove(L("page"));
        params.remove(L("limit"));
        QMap<QString, QVariant> fromState;
        const QueryMap sent = state.filterParams();
        for (auto it = sent.cbegin(); it != sent.cend(); ++it)
            fromState.insert(it.key(), it.value());
        QCOMPARE(fromState, params);
    }

    // Page after page at the end; the server's order kept.
    void pagesAreAppended()
    {
        CallsState state;
        state.start();
        waitIdle(state);
        QCOMPARE(state.calls().size(), 25);
        QCOMPARE(state.list()->pages(), 5);
        const qint64 firstOfPage1 = state.calls().first().id;
        state.list()->loadMore();
        waitIdle(state);
        QCOMPARE(state.calls().size(), 50);
        QCOMPARE(state.calls().first().id, firstOfPage1);
        QCOMPARE(lastQuery(m_server, kList).value(L("page")).toString(), L("2"));
    }

    // The panel's fields follow the rights: the account filter only with the accounts (which
    // only "integrations.manage" loads), the operator only for those who see every call.
    void filterFieldsByRight_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("accountsAsked");
        QTest::addColumn<bool>("live");
        QTest::newRow("author") << test::kDemoEmail << test::kDemoPassword
                                << QStringList{"status", "pbx_account_id", "user_id", "date_from"} << true << true;
        QTest::newRow("every call, no integrations") << test::kCallsViewEmail << test::kCallsViewPassword
                                                     << QStringList{"status", "user_id", "date_from"} << false << true;
        QTest::newRow("own calls") << test::kCallsOwnEmail << test::kCallsOwnPassword << QStringList{"status", "date_from"}
                                   << false << true;
        QTest::newRow("no call right: no stream") << "viewer@orvo.example" << "viewer1234"
                                                  << QStringList{"status", "date_from"} << false << false;
    }
    void filterFieldsByRight()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QStringList, keys);
        QFETCH(bool, accountsAsked);
        QFETCH(bool, live);
        QVERIFY(test::resetCalls(m_server, email, password));
        CallsState state;
        state.start();
        if (accountsAsked)
            QTRY_VERIFY(!state.pbxAccounts().isEmpty());
        QTRY_VERIFY(!state.list()->loading());
        QTRY_VERIFY(state.stats() || !live);
        QCOMPARE(keysOf(state.filterFields()), keys);
        QCOMPARE(keysOf(state.list()->filterFields()), keys);
        QCOMPARE(!test::requestsTo(m_server, L("/api/v1/pbx-accounts")).isEmpty(), accountsAsked);
        QCOMPARE(state.liveStream() != nullptr, live);
        if (accountsAsked) {
            const FilterFieldDef account = state.filterFields().at(1);
            QCOMPARE(account.options.first().value, QString());
            QCOMPARE(account.options.at(1).label, L("Main office (VIVA)"));
            QCOMPARE(account.options.at(1).value, L("1"));
        }
    }

    // Shown only while an operator is chosen and the statistics hold something.
    void operatorLine()
    {
        CallsState state;
        state.start();
        QTRY_VERIFY(state.stats());
        waitIdle(state);
        QVERIFY(!state.showsOperatorLine());
        state.list()->applyFilters({{L("user_id"), L("1100")}});
        QTRY_COMPARE(lastQuery(m_server, kStats).value(L("user_id")).toString(), L("1100"));
        waitIdle(state);
        QTRY_VERIFY(state.showsOperatorLine());
        const qint64 total = asInt(state.statsRaw().value(L("total")));
        QVERIFY(total > 0);
        QVERIFY2(state.operatorLine().startsWith(L("Operator stats: Inbound ")), qPrintable(state.operatorLine()));
        QVERIFY(state.operatorLine().endsWith(L(" · Total ") + QString::number(total)));
        // The line counts calls of each direction: the plural word in Russian.
        test::runTask(i18n::L10n::instance().setLanguage(L("ru")));
        QVERIFY2(state.operatorLine().contains(QStringLiteral(": Входящие ")), qPrintable(state.operatorLine()));
        QVERIFY2(state.operatorLine().contains(QStringLiteral(" · Исходящие ")), qPrintable(state.operatorLine()));
    }

    // The server's name when it gives one; else "calls-" with today's date padded. The export
    // carries the filters, never the paging.
    void exportName_data()
    {
        QTest::addColumn<QJsonObject>("served");  // the stand-in's switches
        QTest::addColumn<QString>("proposed");
        QTest::newRow("no name from the server") << QJsonObject{{"export_named", false}} << "calls-2025-03-07.csv";
        QTest::newRow("the server's name")
            << QJsonObject{{"export_named", true}}
            << QStringLiteral("calls-export-%1.csv").arg(QDateTime::currentDateTimeUtc().toString(L("yyyyMMdd")));
        QTest::newRow("a server name that reduces to nothing")
            << QJsonObject{{"export_named", true}, {"file_name", "../"}} << "calls-2025-03-07.csv";
    }
    void exportName()
    {
        QFETCH(QJsonObject, served);
        QFETCH(QString, proposed);
        test::controlOk(m_server, L("calls"), served);
        auto* dialogs = static_cast<test::FakeFileDialogs*>(platform::Registry::fileDialogs());
        QTemporaryDir dir;
        const QString target = dir.filePath(L("calls.csv"));
        dialogs->nextSave = target;  // the fake's answer is taken once
        CallsState state;
        state.setToday([] { return QDate(2025, 3, 7); });
        state.start();
        waitIdle(state);
        state.chooseDirection(L("outbound"));
        waitIdle(state);
        const SavedServerFile saved = test::runTask(state.exportCsv());
        QVERIFY(!saved.failure);
        QCOMPARE(saved.path, std::optional<QString>(target));
        QCOMPARE(dialogs->lastSuggestedName, proposed);
        QCOMPARE(dialogs->lastSaveFilters, QStringList{L("CSV (*.csv)")});
        const QVariantMap query = lastQuery(m_server, L("/api/v1/calls/export"));
        QCOMPARE(query.value(L("direction")).toString(), L("outbound"));
        QVERIFY(query.contains(L("token")) && !query.contains(L("page")) && !query.contains(L("limit")));
    }

    void exportRefused()
    {
        QVERIFY(test::resetCalls(m_server, test::kCallsViewEmail, test::kCallsViewPassword));
        CallsState state;
        const SavedServerFile saved = test::runTask(state.exportCsv());
        QCOMPARE(saved.failure, std::optional<QString>(L("You do not have permission to do this")));
        QVERIFY(!saved.path);
    }

    // A filter applied while a slow page loads: the list ends with the rows of the new filter
    // (the slow answer is not shown), and the statistics follow the new filter too.
    void filterChangedMidLoad()
    {
        CallsState state;
        state.start();
        waitIdle(state);
        test::controlOk(m_server, L("delay-next"), {{"ms", 700}, {"path", "/calls"}});
        state.refreshAll();
        QVERIFY(state.list()->loading());
        state.list()->applyFilters({{L("status"), L("missed")}});
        waitIdle(state);
        QVERIFY(!state.calls().isEmpty());
        for (const CallItem& call : state.calls())
            QVERIFY2(call.isMissed(), qPrintable(call.callStatus));
        QCOMPARE(lastQuery(m_server, kList).value(L("status")).toString(), L("missed"));
    }

    // Call events: one refresh of page 1 and the statistics, 600 ms after the last event of a
    // burst; one that falls due while a page loads runs after that load, not instead of it.
    void liveBurst()
    {
        test::FakeClock clock;
        CallsState state(nullptr, &clock);
        state.start();
        waitIdle(state);
        QTRY_VERIFY(state.stats());
        QVERIFY(state.liveStream());
        QTRY_VERIFY(state.liveStream()->connected());
        QSignalSpy heard(state.liveStream(), &SseConnection::events);
        m_server.control(L("clear-requests"));
        const auto push = [this](const char* event, int count) {
            test::controlOk(m_server, L("sse-push"),
                            {{"stream", "calls"}, {"event", event}, {"data", QJsonObject{{"id", 7}}}, {"count", count}});
        };
        push("call_new", 2);
        push("call_updated", 1);
        push("typing", 1);  // not a call event
        QTRY_COMPARE(heard.count(), 4);
        clock.advance(400);
        push("call_updated", 1);
        QTRY_COMPARE(heard.count(), 5);
        clock.advance(500);  // 900 ms after the first, 500 after the last: nothing yet
        QCoreApplication::processEvents();
        QVERIFY(test::listRequests(m_server).isEmpty());

        // A slow page is loading when the delay runs out.
        test::controlOk(m_server, L("delay-next"), {{"ms", 500}, {"path", kList}});
        state.list()->reload();
        QVERIFY(state.list()->loading());
        clock.advance(100);
        waitIdle(state);
        QTRY_COMPARE(test::requestsTo(m_server, kStats).size(), 1);
        QTRY_COMPARE(test::listRequests(m_server).size(), 2);  // the slow load, then the refresh
        for (const QJsonObject& request : test::listRequests(m_server))
            QCOMPARE(test::queryMapOf(request).value(L("page")).toString(), L("1"));
    }

    // A further page that fails keeps the rows and is asked for again only by Retry.
    void failedFurtherPageWaitsForRetry()
    {
        CallsState state;
        state.start();
        waitIdle(state);
        test::plantAnswer(m_server, kList, {{"success", false}, {"error", "Page gone"}}, 500);
        state.list()->loadMore();
        waitIdle(state);
        QCOMPARE(state.list()->moreError(), std::optional<QString>(L("Page gone")));
        QVERIFY(!state.list()->error());
        QCOMPARE(state.calls().size(), 25);
        const qsizetype asked = test::listRequests(m_server).size();
        state.list()->loadMore();
        QVERIFY(!state.list()->loading());
        QCOMPARE(test::listRequests(m_server).size(), asked);
        state.list()->retryMore();
        waitIdle(state);
        QCOMPARE(state.calls().size(), 50);
        QVERIFY(!state.list()->moreError());
    }

    void detailRecord()
    {
        const QJsonObject detail = test::runTask(CallsState::loadDetail(42));
        QCOMPARE(detail.value(L("id")).toInt(), 42);
        QVERIFY(detail.value(L("ai_analysis")).isObject());
        QVERIFY_THROWS_EXCEPTION(ApiException, test::runTask(CallsState::loadDetail(99999)));
    }
};

QTEST_MAIN(CallsStateTest)
#include "test_calls_state.moc"
