// The definitions cache against the stand-in server: what it asks for (read from the request
// log), what it keeps, and when it forgets.

#include "app_fixture.h"
#include "task_runner.h"

#include "state/app_state.h"
#include "widgets/custom_fields/custom_fields_cache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace orvo;

namespace {
// Checks when the custom-field definitions cache asks the server and when it answers from memory,
// by counting requests in the server's log. One server runs for the whole class. Before each test
// the app is signed in afresh, the server's custom fields are reset and the cache must be empty.
// Some tests plant an answer, which replaces the server's reply to the next request, to see what
// the cache makes of odd or failed replies.
const QString kActivePath = QStringLiteral("/api/v1/custom-fields");

// Runs the asynchronous load to its end, so a test can treat it as a plain call and count requests
// right after.
QList<CustomFieldDef> loadNow(const char* entityType)
{
    return test::runTask(CustomFieldsCache::load(QString::fromLatin1(entityType)));
}

QStringList names(const QList<CustomFieldDef>& defs)
{
    QStringList out;
    for (const CustomFieldDef& d : defs)
        out.append(d.fieldName);
    return out;
}
}  // namespace

class CustomFieldsCacheTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    int requestsFor(const QString& entityType)
    {
        int count = 0;
        // Requests for all entity types share one path, so they are told apart by their query. The
        // comparison adds 1 for a match and 0 otherwise.
        for (const QJsonObject& r : test::requestsTo(m_server, kActivePath))
            count += r.value(QStringLiteral("query")).toObject().value(QStringLiteral("entity_type")).toString() == entityType;
        return count;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        QVERIFY(test::resetAndSignIn(m_server));
        test::controlOk(m_server, QStringLiteral("custom-fields-reset"));
        // The cache is reached through static functions and outlives each test, so a list left by
        // the test before would spoil the counts.
        QVERIFY(!CustomFieldsCache::holds(QStringLiteral("customer")));
    }

    void oneRequestPerTypeAndTheSameList()
    {
        const QList<CustomFieldDef> first = loadNow("product");
        const QList<CustomFieldDef> second = loadNow("product");
        QCOMPARE(requestsFor(QStringLiteral("product")), 1);
        // QList shares its data between copies, so equal addresses mean the stored list itself
        // came back and not an equal one built anew.
        QCOMPARE(second.constData(), first.constData());
        // Sort orders 1, "2" and a missing one (0) read as numbers; the one without "is_active"
        // counts as active.
        QCOMPARE(names(first), (QStringList{"shelf_life", "origin", "weight_kg"}));

        loadNow("customer");
        QCOMPARE(requestsFor(QStringLiteral("customer")), 1);
        // Forgetting one type must leave the other alone: product goes up to 2 requests while
        // customer stays at 1.
        CustomFieldsCache::invalidate(QStringLiteral("product"));
        loadNow("product");
        loadNow("customer");
        QCOMPARE(requestsFor(QStringLiteral("product")), 2);
        QCOMPARE(requestsFor(QStringLiteral("customer")), 1);
    }

    void inactiveLeftOutAndEqualOrdersKept()
    {
        const QJsonObject answer = QJsonDocument::fromJson(R"({"success": true, "data": [
            {"field_name": "late", "sort_order": 5},
            {"field_name": "b", "sort_order": 0},
            "not a definition",
            {"field_name": "off", "sort_order": 0, "is_active": "0"},
            {"field_name": "a", "sort_order": 0},
            {"field_name": "early", "sort_order": -1, "is_active": null}]})").object();
        test::plantAnswer(m_server, kActivePath, answer);
        // Sorted by order: -1, the two zeros, then 5. "b" stays before "a" because equal orders
        // keep the server's sequence. The bare string is skipped, "0" counts as inactive and null
        // as active.
        QCOMPARE(names(loadNow("lead")), (QStringList{"early", "b", "a", "late"}));
    }

    void failureIsNotStored_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("refused") << 500 << QByteArray(R"({"success": false, "error": "Down"})");
        // Status 200 and "success" are not enough: data of the wrong shape is treated as a failure
        // too.
        QTest::newRow("data not a list") << 200 << QByteArray(R"({"success": true, "data": {"x": 1}})");
    }

    void failureIsNotStored()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        const QList<CustomFieldDef> held = loadNow("customer");
        QVERIFY(!held.isEmpty());
        CustomFieldsCache::invalidate(QStringLiteral("customer"));
        test::plantAnswer(m_server, kActivePath, QJsonDocument::fromJson(body).object(), status);
        QCOMPARE(loadNow("customer").size(), 0);
        QVERIFY(!CustomFieldsCache::holds(QStringLiteral("customer")));
        // The planted answer is used up by now, so this load reaches the usual definitions. Had
        // the failure been stored, the list would still be empty.
        QCOMPARE(names(loadNow("customer")), names(held));
        // The first load, the failed one and the retry.
        QCOMPARE(requestsFor(QStringLiteral("customer")), 3);
    }

    void answerWithoutDataIsAnEmptyList()
    {
        test::plantAnswer(m_server, kActivePath, QJsonObject{{QStringLiteral("success"), true}});
        QCOMPARE(loadNow("lead").size(), 0);
        // A success without data is a valid empty list and is stored, unlike a failure, so the
        // second load sends nothing.
        QVERIFY(CustomFieldsCache::holds(QStringLiteral("lead")));
        loadNow("lead");
        QCOMPARE(requestsFor(QStringLiteral("lead")), 1);
    }

    void emptiedAtSignOut()
    {
        loadNow("customer");
        QVERIFY(CustomFieldsCache::holds(QStringLiteral("customer")));
        test::runTask(AppState::instance().logout());
        QVERIFY(!CustomFieldsCache::holds(QStringLiteral("customer")));
        QVERIFY(test::signInAt(m_server));
        loadNow("customer");
        // One request before signing out and one after: the list was fetched again, not carried
        // over into the new session.
        QCOMPARE(requestsFor(QStringLiteral("customer")), 2);
    }
};

QTEST_MAIN(CustomFieldsCacheTest)
#include "test_custom_fields_cache.moc"
