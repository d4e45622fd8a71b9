// The views that read the server themselves: the statistics strip and the configured statuses.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "state/entity_statuses.h"
#include "widgets/views/stat_cards_bar.h"

#include <QJsonArray>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

using namespace orvo;

// Checks how StatCardsBar and loadEntityStatuses turn server answers, good and bad, into shown
// figures and status rows. One test server runs for the whole class, while init gives each test
// and data row a fresh, signed-in client and an empty request log. A test that needs a particular
// answer plants it before the call that will consume it, lets the event loop deliver it, then
// compares the result and, in some tests, the logged requests.
class ServerViewsTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    // The next answer of `path` is `body` (with status 200).
    void plantAnswer(const QString& path, const QJsonObject& body, int status = 200)
    {
        // The "fail-next" control also serves successful answers, since status and body are both
        // free. The path is the full one with /api/v1, whereas the bar is given the part after it.
        m_server.control(QStringLiteral("fail-next"), {{"path", path}, {"status", status}, {"body", body}});
    }

    static QList<StatCardDef> cards()
    {
        // The last member sets the money format: revenue is expected as "1,234.50 AMD", the other
        // two as plain whole numbers.
        return {{QStringLiteral("Total"), QStringLiteral("total"), false},
                {QStringLiteral("Pending"), QStringLiteral("pending"), false},
                {QStringLiteral("Revenue"), QStringLiteral("revenue"), true}};
    }

    static QStringList shownValues(const StatCardsBar& bar)
    {
        // Labels are found by object name at any depth; a bar that has built no figures gives an
        // empty list.
        QStringList values;
        for (const QLabel* label : bar.findChildren<QLabel*>(QStringLiteral("statBarValue")))
            values << label->text();
        return values;
    }

private Q_SLOTS:
    // When this check fails, Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init()
    {
        // The log is cleared last so that the requests of the sign-in do not count in the tests.
        test::resetApp(m_server);
        QVERIFY(test::signInAt(m_server));
        m_server.control(QStringLiteral("clear-requests"));
    }

    void statCardsBarShowsItsFiguresOnce()
    {
        const QString path = QStringLiteral("/api/v1/app/ping");
        // The values cover three forms: a number sent as text, a fraction that is cut and not
        // rounded (3.7 shows as 3), and an amount that gains grouping and two decimals.
        plantAnswer(path, {{"success", true}, {"data", QJsonObject{{"total", "12"}, {"pending", 3.7}, {"revenue", 1234.5}}}});
        auto window = test::makeWindow();
        auto* bar = new StatCardsBar(QStringLiteral("/app/ping"), cards(), window.get());
        // Until data arrives the bar asks for no height, so a layout leaves no gap for it.
        QCOMPARE(bar->sizeHint().height(), 0);
        bar->show();
        QTRY_VERIFY(bar->state()->data().has_value());
        QCOMPARE(shownValues(*bar), (QStringList{QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("1,234.50 AMD")}));
        QVERIFY(bar->sizeHint().height() > 0);
        // Shown again: no second request. A request of its own would have gone out before the one
        // sent here, so the stand-in has logged it once this one is answered.
        bar->hide();
        bar->show();
        test::runTask(ApiClient::instance().get(QStringLiteral("/app/bootstrap")));
        QCOMPARE(test::requestsTo(m_server, path).size(), 1);
    }

    void statCardsBarShowsNothingWhenTheCallFails_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("refused") << 500 << QJsonObject{{"success", false}, {"error", "Internal error"}};
        // The 500 and 403 rows fail by status; the list row arrives as a success and fails only by
        // the shape of its data.
        QTest::newRow("data is a list") << 200 << QJsonObject{{"success", true}, {"data", QJsonArray{1, 2}}};
        QTest::newRow("forbidden") << 403 << QJsonObject{{"success", false}, {"error", "No"}};
    }

    void statCardsBarShowsNothingWhenTheCallFails()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        const QString path = QStringLiteral("/api/v1/app/ping");
        plantAnswer(path, body, status);
        auto window = test::makeWindow();
        // A failed call leaves no data to wait for, so the test waits for the network reply
        // itself. The spy is made after init has reset the client, and before the bar can send
        // anything.
        QSignalSpy answered(&ApiClient::instance().network(), &QNetworkAccessManager::finished);
        auto* bar = new StatCardsBar(QStringLiteral("/app/ping"), cards(), window.get());
        bar->show();
        QVERIFY(answered.wait());
        QCoreApplication::processEvents();  // the bar has taken the answer
        // A retry would go out before this request and be logged by the time it is answered.
        test::runTask(ApiClient::instance().get(QStringLiteral("/app/bootstrap")));
        QVERIFY(!bar->state()->data());
        QVERIFY(shownValues(*bar).isEmpty());
        QCOMPARE(bar->sizeHint().height(), 0);
        QCOMPARE(test::requestsTo(m_server, path).size(), 1);  // not retried
    }

    void statCardsBarWithoutDataShowsZeros()
    {
        // A success without "data" is not a failure: the bar gets a value and shows zeros, where a
        // refused call shows no figures at all.
        plantAnswer(QStringLiteral("/api/v1/app/ping"), {{"success", true}});
        auto window = test::makeWindow();
        auto* bar = new StatCardsBar(QStringLiteral("/app/ping"), cards(), window.get());
        bar->show();
        QTRY_VERIFY(bar->state()->data().has_value());
        QCOMPARE(shownValues(*bar), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0.00 AMD")}));
    }

    void entityStatusesAreTheServersList()
    {
        // Nothing is planted here, so the rows come from the test server's own list.
        const QList<QJsonObject> statuses = test::runTask(loadEntityStatuses(QStringLiteral("order")));
        QCOMPARE(statuses.size(), 6);
        QCOMPARE(statuses.first().value("status_name").toString(), QStringLiteral("New"));
        QVERIFY(!statuses.first().value("color").toString().isEmpty());
        const QList<QJsonObject> requests = test::requestsTo(m_server, QStringLiteral("/api/v1/customer-interactions/statuses"));
        // The kind travels as a query value, which the log keeps apart from the path.
        QCOMPARE(requests.last().value("query").toObject().value("entity_type").toString(), QStringLiteral("order"));
        QVERIFY(test::runTask(loadEntityStatuses(QStringLiteral("delivery"))).isEmpty());
    }

    void entityStatusesFailQuietly_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("expected");
        QTest::newRow("refused") << 403 << QJsonObject{{"success", false}, {"error", "No"}} << 0;
        QTest::newRow("data not a list") << 200 << QJsonObject{{"success", true}, {"data", "x"}} << 0;
        // Of the three entries only the object with id 5 survives, hence one expected row.
        QTest::newRow("rows that are not objects skipped") << 200
            << QJsonObject{{"success", true}, {"data", QJsonArray{1, QJsonObject{{"id", 5}}, "x"}}} << 1;
    }

    void entityStatusesFailQuietly()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(int, expected);
        plantAnswer(QStringLiteral("/api/v1/customer-interactions/statuses"), body, status);
        // runTask rethrows what the task throws, so an exception on a refused call would fail the
        // test instead of passing as an empty list.
        const QList<QJsonObject> statuses = test::runTask(loadEntityStatuses(QStringLiteral("order")));
        QCOMPARE(statuses.size(), expected);
        if (expected > 0)
            QCOMPARE(statuses.first().value("id").toInt(), 5);
    }

    void entityStatusesOfAnUnknownKindAreEmpty()
    {
        QVERIFY(test::runTask(loadEntityStatuses(QStringLiteral("spaceship"))).isEmpty());
    }
};

// QTEST_MAIN is needed because the bar is a widget and requires a QApplication.
QTEST_MAIN(ServerViewsTest)
#include "test_server_views.moc"
