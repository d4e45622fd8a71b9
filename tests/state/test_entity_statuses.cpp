// The statuses a company configured for a kind of record, read from the server; any failure
// gives the built-in statuses' cue, an empty list.

#include "app_fixture.h"
#include "task_runner.h"

#include "state/entity_statuses.h"

#include <QJsonArray>
#include <QtTest>

using namespace orvo;

// Checks loadEntityStatuses() against the local server: each test signs in afresh, runs the call
// to its end and looks at the returned list, and in one case at the request the server logged.
// Failures are planted on the statuses path before the call, and show up as an empty or shorter
// list, not as an exception.
class EntityStatusesTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { QVERIFY(test::resetAndSignIn(m_server)); }

    void entityStatusesAreTheServersList()
    {
        const QList<QJsonObject> statuses = test::runTask(loadEntityStatuses(QStringLiteral("order")));
        QCOMPARE(statuses.size(), 6);
        QCOMPARE(statuses.first().value("status_name").toString(), QStringLiteral("New"));
        QVERIFY(!statuses.first().value("color").toString().isEmpty());
        const QList<QJsonObject> requests = test::requestsTo(m_server, QStringLiteral("/api/v1/customer-interactions/statuses"));
        // The kind travels as the entity_type query parameter; the last logged request is taken
        // because earlier ones may be in the log.
        QCOMPARE(requests.last().value("query").toObject().value("entity_type").toString(), QStringLiteral("order"));
        // An empty list is also a normal answer, so a caller cannot tell it from a failure.
        QVERIFY(test::runTask(loadEntityStatuses(QStringLiteral("delivery"))).isEmpty());
    }

    void entityStatusesFailQuietly_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("expected");
        QTest::newRow("refused") << 403 << QJsonObject{{"success", false}, {"error", "No"}} << 0;
        QTest::newRow("data not a list") << 200 << QJsonObject{{"success", true}, {"data", "x"}} << 0;
        // Of the three entries 1, {"id": 5} and "x" only the object survives, so one bad row does
        // not cost the whole list.
        QTest::newRow("rows that are not objects skipped") << 200
            << QJsonObject{{"success", true}, {"data", QJsonArray{1, QJsonObject{{"id", 5}}, "x"}}} << 1;
    }

    void entityStatusesFailQuietly()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(int, expected);
        test::plantAnswer(m_server, QStringLiteral("/api/v1/customer-interactions/statuses"), body, status);
        const QList<QJsonObject> statuses = test::runTask(loadEntityStatuses(QStringLiteral("order")));
        QCOMPARE(statuses.size(), expected);
        // Guarded because first() on an empty list is not allowed.
        if (expected > 0)
            QCOMPARE(statuses.first().value("id").toInt(), 5);
    }

    void entityStatusesOfAnUnknownKindAreEmpty()
    {
        QVERIFY(test::runTask(loadEntityStatuses(QStringLiteral("spaceship"))).isEmpty());
    }
};

// Runs on a QCoreApplication, so no display is needed and no widget may be created here.
QTEST_GUILESS_MAIN(EntityStatusesTest)
#include "test_entity_statuses.moc"
