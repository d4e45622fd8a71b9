// The one rule by which every list answer is read: rows under the items key, paging with its
// defaults, and the shapes that are refused.

#include "app_fixture.h"
#include "json_fixture.h"

#include "models/contacts.h"
#include "models/paged.h"

#include <QtTest>

using namespace orvo;
using orvo::test::object;
using orvo::test::rowIds;

// Runs each list answer through both readers, readPagedRows for raw JSON rows and
// Paged<Contact>::fromJson for typed ones, and holds them to the same results. Gaps are tolerated:
// an absent or null list gives no rows, and absent or unreadable paging numbers take their
// defaults. Wrong shapes are not tolerated, and both readers must throw JsonTypeError for them.
class PagedTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so no row starts with state
    // left by the one before.
    void init() { test::resetApp(); }

    void answers_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("itemsKey");
        QTest::addColumn<QList<qint64>>("expectedIds");
        QTest::addColumn<qint64>("page");
        QTest::addColumn<qint64>("pages");
        QTest::addColumn<qint64>("total");

        QTest::newRow("no pagination: page 1 of 1, total 0")
            << object(R"({"success":true,"data":[{"id":1},{"id":2}]})") << "data" << QList<qint64>{1, 2}
            << qint64(1) << qint64(1) << qint64(0);
        // The paging numbers are taken as sent and not checked against the rows: a total of 200
        // stands beside an empty list.
        QTest::newRow("no data: no rows") << object(R"({"success":true,"pagination":{"page":4,"pages":9,"total":200}})")
                                          << "data" << QList<qint64>{} << qint64(4) << qint64(9) << qint64(200);
        QTest::newRow("nulls") << object(R"({"data":null,"pagination":null})") << "data" << QList<qint64>{}
                               << qint64(1) << qint64(1) << qint64(0);
        QTest::newRow("paging as text") << object(R"({"data":[{"id":3}],"pagination":{"page":"2","pages":3,"total":"57"}})")
                                        << "data" << QList<qint64>{3} << qint64(2) << qint64(3) << qint64(57);
        // Each number falls back on its own: the text x and the null give 1, and the boolean total
        // gives 0 instead of being read as 1.
        QTest::newRow("unreadable paging: defaults")
            << object(R"({"data":[{"id":3}],"pagination":{"page":"x","pages":null,"total":true}})") << "data"
            << QList<qint64>{3} << qint64(1) << qint64(1) << qint64(0);
        // Once another key is named, data is ignored even when present; the next row shows that it
        // does not serve as a fallback either.
        QTest::newRow("other items key") << object(R"({"items":[{"id":5},{"id":6}],"data":[{"id":9}]})") << "items"
                                         << QList<qint64>{5, 6} << qint64(1) << qint64(1) << qint64(0);
        QTest::newRow("other items key absent") << object(R"({"data":[{"id":9}]})") << "items" << QList<qint64>{}
                                                << qint64(1) << qint64(1) << qint64(0);
    }
    void answers()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, itemsKey);
        QFETCH(QList<qint64>, expectedIds);
        QFETCH(qint64, page);
        QFETCH(qint64, pages);
        QFETCH(qint64, total);
        const Paged<QJsonObject> read = readPagedRows(answer, itemsKey);
        QCOMPARE(rowIds(read.items), expectedIds);
        QCOMPARE(read.page, page);
        QCOMPARE(read.pages, pages);
        QCOMPARE(read.total, total);

        // The typed reader sees the same rows and paging.
        const auto typed = Paged<Contact>::fromJson(answer, &Contact::fromJson, itemsKey);
        // QCOMPARE leaves the function when it fails, so a shorter typed list stops here and the
        // loop below cannot index past its end.
        QCOMPARE(typed.items.size(), expectedIds.size());
        for (qsizetype i = 0; i < expectedIds.size(); ++i)
            QCOMPARE(typed.items[i].id, expectedIds[i]);
        QCOMPARE(typed.total, total);
    }

    void refusedShapes_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("itemsKey");
        QTest::newRow("data is text") << object(R"({"data":"rows"})") << "data";
        QTest::newRow("data is an object") << object(R"({"data":{"id":1}})") << "data";
        QTest::newRow("data is a number") << object(R"({"data":5})") << "data";
        QTest::newRow("pagination is a list") << object(R"({"data":[],"pagination":[1]})") << "data";
        QTest::newRow("pagination is text") << object(R"({"data":[],"pagination":"1"})") << "data";
        QTest::newRow("row is a number") << object(R"({"data":[{"id":1},2]})") << "data";
        // Null is accepted in place of the whole list but not in place of a row, since a row has
        // to be an object.
        QTest::newRow("row is null") << object(R"({"data":[null]})") << "data";
        QTest::newRow("row is a list") << object(R"({"data":[[{"id":1}]]})") << "data";
        QTest::newRow("other items key not a list") << object(R"({"items":true,"data":[]})") << "items";
    }
    void refusedShapes()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, itemsKey);
        // The refusal must come from both readers, so a caller meets the same error whichever one
        // it uses.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, readPagedRows(answer, itemsKey));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, Paged<Contact>::fromJson(answer, &Contact::fromJson, itemsKey));
    }

    void typedRowsKeepTheirOrder()
    {
        // No items key is passed, so the default applies and rows are read from data. The first id
        // is sent as text and the second as a number, and both must become whole numbers.
        const auto paged = Paged<Contact>::fromJson(
            object(R"({"data":[{"id":"7","first_name":"Anna"},{"id":8}],"pagination":{"total":2}})"),
            &Contact::fromJson);
        QCOMPARE(paged.items.size(), 2);
        QCOMPARE(paged.items[0].id, qint64(7));
        QCOMPARE(paged.items[0].firstName, QStringLiteral("Anna"));
        QCOMPARE(paged.items[1].id, qint64(8));
        QCOMPARE(paged.total, qint64(2));
    }
};

QTEST_GUILESS_MAIN(PagedTest)
#include "test_paged.moc"
