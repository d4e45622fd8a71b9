// JSON text read with the key order of its objects kept.

#include "models/ordered_json.h"

#include <QCborArray>
#include <QCborMap>
#include <QJsonDocument>
#include <QtTest>

using namespace orvo;

namespace {

// Checks the reader that turns JSON text into Qt's CBOR values. QCborMap keeps its entries in
// insertion order, whereas QJsonObject sorts them by key, so keysOf lists the keys in iteration
// order to make the order visible to the tests. Beyond order, the values must equal what
// QJsonDocument reads from the same text, and refused text must give an invalid value together
// with a message.
QStringList keysOf(const QCborMap& map)
{
    QStringList keys;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        keys << it.key().toString();
    return keys;
}

}  // namespace

class OrderedJsonTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void objectsKeepTheOrderOfTheirKeys()
    {
        const QCborValue value = parseOrderedJson(R"( {"month":"Jan","total":10,"count":"3",
                                                        "nested":{"z":1,"a":[{"y":null,"b":true}]}} )");
        QVERIFY(value.isMap());
        QCOMPARE(keysOf(value.toMap()), (QStringList{"month", "total", "count", "nested"}));
        const QCborMap nested = value.toMap().value(QStringLiteral("nested")).toMap();
        QCOMPARE(keysOf(nested), (QStringList{"z", "a"}));
        // The order has to survive inside lists too: y comes before b in the object held by the
        // list.
        QCOMPARE(keysOf(nested.value(QStringLiteral("a")).toArray().at(0).toMap()), (QStringList{"y", "b"}));
    }

    void aRepeatedKeyKeepsItsPlaceAndTakesTheLastValue()
    {
        const QCborMap map = parseOrderedJson(R"({"b":1,"a":2,"b":3})").toMap();
        // The second b overwrites the value 1 with 3 but does not move behind a, so the order is
        // that of first appearance.
        QCOMPARE(keysOf(map), (QStringList{"b", "a"}));
        QCOMPARE(map.value(QStringLiteral("b")).toInteger(), 3);
    }

    // Whatever QJsonDocument reads, the ordered reader reads to the same values.
    void valuesAgreeWithQJsonDocument_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("scalars") << QByteArray(R"([0, -0, 12, -7, 1.5, -2.25e3, 1E-2, true, false, null])");
        QTest::newRow("numbers as QJsonDocument reads them") << QByteArray("[1., .5, -.5, 1.e2, 0.]");
        // The first two are the limits of qint64; the third is one above the upper limit, and the
        // 24 digits of the last are far beyond it.
        QTest::newRow("64-bit edges") << QByteArray("[9223372036854775807, -9223372036854775808, 9223372036854775808, 123456789012345678901234]");
        // 9.2e18 still fits a qint64, whose limit is about 9.22e18, and 9007199254740994 is 2^53 +
        // 2. Being written with a point or an exponent must not make them differ from Qt's
        // reading.
        QTest::newRow("whole values beyond 2^53 written as reals")
            << QByteArray(R"({"a": 9.2e18, "b": [9007199254740994.0], "c": 9200000000000000000.000000000000000001})");
        QTest::newRow("escapes") << QByteArray("[\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\", \"\\u0041\\u0531\\u0416\", \"\\ud83d\\ude00\", \"plain ֆ ж 😀\"]");
        QTest::newRow("empty containers") << QByteArray(R"({"a":{},"b":[],"c":[[],{}]})");
        QTest::newRow("blanks") << QByteArray(" \t\r\n{ \"a\" : [ 1 , 2 ] } \n");
        QTest::newRow("scalar document") << QByteArray(R"("just text")");
        QTest::newRow("unknown escapes stand for themselves") << QByteArray("[\"\\x\\'\"]");
        QTest::newRow("raw control characters in a text") << QByteArray("[\"a\nb\tc\"]");
    }

    void valuesAgreeWithQJsonDocument()
    {
        QFETCH(QByteArray, json);
        QString error;
        const QCborValue ordered = parseOrderedJson(json, &error);
        // Checked before the values, so that a refusal shows the reader's own message instead of a
        // puzzling mismatch.
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QJsonParseError qtError{};
        // QJsonDocument has long accepted just an object or a list at the top, so the text is
        // wrapped in a list and its first element compared. That lets the scalar row take part.
        const QJsonDocument doc = QJsonDocument::fromJson("[" + json + "]", &qtError);
        QCOMPARE(qtError.error, QJsonParseError::NoError);
        QCOMPARE(ordered.toJsonValue(), doc.array().at(0));
    }

    void textThatIsNotJsonIsRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("unterminated object") << QByteArray(R"({"a":1)");
        QTest::newRow("missing colon") << QByteArray(R"({"a" 1})");
        QTest::newRow("trailing comma") << QByteArray("[1,]");
        QTest::newRow("garbage after") << QByteArray("{} x");
        QTest::newRow("leading zero") << QByteArray("[01]");
        QTest::newRow("a lone minus") << QByteArray("[-]");
        QTest::newRow("an exponent without digits") << QByteArray("[1e+]");
        QTest::newRow("a plus sign") << QByteArray("[+1]");
        QTest::newRow("bare word") << QByteArray("[nul]");
        QTest::newRow("short unicode escape") << QByteArray("[\"\\u12\"]");
        QTest::newRow("unterminated text") << QByteArray("[\"abc");
        // A double ends near 1.8e308, and at the small end near 4.9e-324, so neither this number
        // nor the next can be held.
        QTest::newRow("number too large") << QByteArray("[1e400]");
        QTest::newRow("number too small") << QByteArray("[1e-400]");
        QTest::newRow("key not text") << QByteArray("{1:2}");
        // The brackets balance, so depth is the one reason to refuse this text. Together with the
        // 500 levels accepted below, it puts the limit between the two.
        QTest::newRow("too deep") << QByteArray(600, '[') + QByteArray(600, ']');
    }

    void textThatIsNotJsonIsRefused()
    {
        QFETCH(QByteArray, json);
        QString error;
        // Invalid is distinct from a JSON null, which is a proper value, so callers can tell
        // failure from null.
        QVERIFY(parseOrderedJson(json, &error).isInvalid());
        QVERIFY(!error.isEmpty());
    }

    void deepButAllowedNesting()
    {
        QVERIFY(parseOrderedJson(QByteArray(500, '[') + QByteArray(500, ']')).isArray());
    }
};

QTEST_GUILESS_MAIN(OrderedJsonTest)
#include "test_ordered_json.moc"
