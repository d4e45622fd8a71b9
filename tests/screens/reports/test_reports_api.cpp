// The report run against the stand-in: blocks arrive in order with their rows' columns in the
// order the server wrote them, and refusals arrive as ApiException.

#include "app_fixture.h"
#include "task_runner.h"

#include <QtTest>

#include "api/api_exception.h"
#include "models/ordered_json.h"
#include "screens/reports/report_block_plan.h"
#include "screens/reports/reports_api.h"

using namespace orvo;

// Checks the report run at the level of its API call, with no widgets involved. init() puts the
// app and the server's report data back to a known start before each test and each data row, so a
// test that runs a report signs in first. One test follows a run from request to parsed blocks,
// one feeds raw bodies straight to the reader without the network, and one expects the run to
// throw.
class ReportsApiTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        test::resetApp(m_server);
        test::controlOk(m_server, QStringLiteral("reports-reset"));
    }

    void aRunKeepsTheServersColumnOrder()
    {
        QVERIFY(test::signInAt(m_server));
        const reports::ReportRun run = test::runTask(reports::runReport(1));
        QCOMPARE(run.blocks.size(), 9);
        // The expected duration grows with the number of blocks: 120 + 85 * 9 = 885 ms for the
        // nine counted above.
        QCOMPARE(run.durationMs, 120 + 85 * 9);
        // Not alphabetical: the label column comes first, then this year before last year.
        const QList<reports::BlockRow> rows = reports::blockRows(run.blocks.at(1));
        QCOMPARE(rows.first().keys, (QStringList{"category", "this_year", "last_year"}));
        // The category column labels the points, so it is left out of the series; the two years
        // keep the server's order.
        QCOMPARE(reports::chartColumns(rows).series, (QStringList{"this_year", "last_year"}));
        QCOMPARE(reports::blockRows(run.blocks.at(6)).first().keys,
                 (QStringList{"order_no", "customer", "amount", "items", "status", "created_at"}));
        const QList<QJsonObject> sent = test::requestsTo(m_server, QStringLiteral("/api/v1/reports/1/run"));
        QCOMPARE(sent.last().value("method").toString(), QStringLiteral("POST"));
        // The report is named by the path alone, so the POST must carry no body.
        QVERIFY(!sent.last().contains(QStringLiteral("body")));
    }

    void runAnswersAreReadTolerantly_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<qint64>("duration");
        // The casts matter: a cell's type has to match its column's, and a bare 0 would be an int.
        QTest::newRow("no data") << QByteArray(R"({"success":true})") << 0 << qint64(0);
        QTest::newRow("no blocks, duration as text") << QByteArray(R"({"success":true,"data":{"duration_ms":"42"}})") << 0 << qint64(42);
        // Of the four entries only the map is kept, so the count is 1; the number, the text and
        // the null are dropped without failing the read.
        QTest::newRow("blocks that are no maps") << QByteArray(R"({"success":true,"data":{"blocks":[1,{"label":"A"},"x",null]}})") << 1 << qint64(0);
        QTest::newRow("data not a map") << QByteArray(R"({"success":true,"data":[{"label":"A"}]})") << 0 << qint64(0);
    }

    void runAnswersAreReadTolerantly()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, blocks);
        QFETCH(qint64, duration);
        const reports::ReportRun run = reports::readReportRun(parseOrderedJson(body));
        QCOMPARE(run.blocks.size(), blocks);
        QCOMPARE(run.durationMs, duration);
    }

    void refusalsArriveAsApiException_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<qint64>("report");
        QTest::addColumn<int>("status");
        QTest::newRow("without reports.view") << "viewer@orvo.example" << "viewer1234" << qint64(1) << 403;
        QTest::newRow("an unknown report") << "demo@orvo.example" << "demo1234" << qint64(999) << 404;
    }

    void refusalsArriveAsApiException()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(qint64, report);
        QFETCH(int, status);
        QVERIFY(test::signInAt(m_server, email, password));
        try {
            test::runTask(reports::runReport(report));
            // Reached only when the run came back without throwing; QFAIL records the failure and
            // leaves the test.
            QFAIL("the run was not refused");
        } catch (const ApiException& e) {
            // The status is optional, so the expected code is wrapped to compare like with like;
            // an exception without a status fails here.
            QCOMPARE(e.status(), std::optional<int>(status));
            QVERIFY(!e.error().isEmpty());
        }
    }
};

QTEST_MAIN(ReportsApiTest)
#include "test_reports_api.moc"
