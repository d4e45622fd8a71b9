// The statistics strip, which reads its figures from the server when it is first shown.

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "widgets/views/stat_cards_bar.h"

#include <QJsonArray>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

using namespace orvo;

class StatCardsBarTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    static QList<StatCardDef> cards()
    {
        // The second string is the key looked up in the answer's data. The last flag picks the
        // format: with true, 1234.5 reads "1,234.50 AMD"; with false the figure is a whole number.
        return {{QStringLiteral("Total"), QStringLiteral("total"), false},
                {QStringLiteral("Pending"), QStringLiteral("pending"), false},
                {QStringLiteral("Revenue"), QStringLiteral("revenue"), true}};
    }

    // Labels are found by object name and kept in the order findChildren gives, which the
    // comparisons rely on. No match gives an empty list, as the failure test expects.
    static QStringList shownValues(const StatCardsBar& bar)
    {
        QStringList values;
        for (const QLabel* label : bar.findChildren<QLabel*>(QStringLiteral("statBarValue")))
            values << label->text();
        return values;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { QVERIFY(test::resetAndSignIn(m_server)); }

    void statCardsBarShowsItsFiguresOnce()
    {
        const QString path = QStringLiteral("/api/v1/app/ping");
        // The figures differ in type on purpose: the string "12" is accepted as a number, and 3.7
        // is cut to 3, not rounded to 4.
        test::plantAnswer(m_server, path, {{"success", true}, {"data", QJsonObject{{"total", "12"}, {"pending", 3.7}, {"revenue", 1234.5}}}});
        auto window = test::makeWindow();
        auto* bar = new StatCardsBar(QStringLiteral("/app/ping"), cards(), window.get());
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
        // Here the status and the success flag are both good, so only the shape of the data can
        // make the bar refuse it.
        QTest::newRow("data is a list") << 200 << QJsonObject{{"success", true}, {"data", QJsonArray{1, 2}}};
        QTest::newRow("forbidden") << 403 << QJsonObject{{"success", false}, {"error", "No"}};
    }

    void statCardsBarShowsNothingWhenTheCallFails()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        const QString path = QStringLiteral("/api/v1/app/ping");
        test::plantAnswer(m_server, path, body, status);
        auto window = test::makeWindow();
        // A failed call leaves no data to poll for, so the end of the reply is awaited instead.
        // The spy is set up before the bar is shown so that it can't miss the signal.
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

    // A successful answer with no data at all counts as loaded, with each figure at zero, unlike
    // the list above, which counts as a failure.
    void statCardsBarWithoutDataShowsZeros()
    {
        test::plantAnswer(m_server, QStringLiteral("/api/v1/app/ping"), {{"success", true}});
        auto window = test::makeWindow();
        auto* bar = new StatCardsBar(QStringLiteral("/app/ping"), cards(), window.get());
        bar->show();
        QTRY_VERIFY(bar->state()->data().has_value());
        QCOMPARE(shownValues(*bar), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0.00 AMD")}));
    }
};

QTEST_MAIN(StatCardsBarTest)
#include "test_stat_cards_bar.moc"
