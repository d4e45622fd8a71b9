// The tolerant readers.

#include "app_fixture.h"
#include "json_fixture.h"

#include "models/json_readers.h"

#include <QtTest>

#include <cmath>
#include <ctime>
#include <limits>

using namespace orvo;
using orvo::test::json;
using orvo::test::object;

namespace {

// Besides being valid inputs, these are the results expected when a number is too large or too
// small and gets clamped.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// The instant depends on the process time zone, so this must not be called before initTestCase has
// set it.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

}  // namespace

// Each reader is run over a table of JSON values, with the fallback or the null result as part of
// the expectation. The rows fix where tolerance ends: the same content may be accepted as a number
// and refused as text, or trimmed by one reader and kept by another. initTestCase must come first,
// because the local dates in the asDate rows are built under the zone it sets.
class JsonReadersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // In the POSIX form of TZ the sign is reversed: "UTC-4" lies four hours east of UTC. Local
    // midnight on 2024-05-01 is therefore 20:00 UTC on April 30, and a mixed-up reading cannot
    // pass unnoticed.
    void initTestCase()
    {
        // A zone away from UTC, so that a local reading and a UTC reading are different instants.
        qputenv("TZ", "UTC-4");
        // Makes the C library take up the changed variable before any local time is computed.
        tzset();
    }
    void init() { test::resetApp(); }

    // The fallback is a column because it shows which way a result came about: when the expected
    // value equals it, the input was refused rather than converted.
    void asInt_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("fallback");
        QTest::addColumn<qint64>("expected");

        QTest::newRow("integer") << json("42") << qint64(-1) << qint64(42);
        QTest::newRow("text") << json("\"42\"") << qint64(-1) << qint64(42);
        QTest::newRow("text with blanks") << json("\" 42 \"") << qint64(-1) << qint64(42);
        QTest::newRow("text with tab and newline") << json("\"\\t7\\n\"") << qint64(-1) << qint64(7);
        QTest::newRow("signed texts") << json("\"+7\"") << qint64(-1) << qint64(7);
        QTest::newRow("negative text") << json("\"-15\"") << qint64(-1) << qint64(-15);
        // The prefix selects base 16, so 1A is 16 + 10 = 26; a minus may stand before the prefix,
        // as the next row shows.
        QTest::newRow("hex") << json("\"0x1A\"") << qint64(-1) << qint64(26);
        QTest::newRow("negative hex") << json("\"-0x1a\"") << qint64(-1) << qint64(-26);
        QTest::newRow("largest") << json("\"9223372036854775807\"") << qint64(-1) << kMax;
        QTest::newRow("smallest") << json("\"-9223372036854775808\"") << qint64(-1) << kMin;
        // One above the largest value. Text that does not fit is refused, whereas the same
        // quantity as a JSON number is clamped further down.
        QTest::newRow("beyond 64 bits") << json("\"9223372036854775808\"") << qint64(-1) << qint64(-1);
        QTest::newRow("far beyond") << json("\"99999999999999999999\"") << qint64(-1) << qint64(-1);
        QTest::newRow("hex beyond 64 bits") << json("\"0xFFFFFFFFFFFFFFFF\"") << qint64(-1) << qint64(-1);
        // Text must be a whole integer literal: even ".0" leads to the fallback, although a JSON
        // number with a fraction is accepted and cut.
        QTest::newRow("real text is not an integer") << json("\"42.0\"") << qint64(0) << qint64(0);
        QTest::newRow("12.5 text") << json("\"12.5\"") << qint64(-1) << qint64(-1);
        QTest::newRow("empty text") << json("\"\"") << qint64(-1) << qint64(-1);
        QTest::newRow("word") << json("\"abc\"") << qint64(-1) << qint64(-1);
        QTest::newRow("thousands separator") << json("\"1,000\"") << qint64(-1) << qint64(-1);
        QTest::newRow("bare prefix") << json("\"0x\"") << qint64(-1) << qint64(-1);
        QTest::newRow("sign apart") << json("\"- 5\"") << qint64(-1) << qint64(-1);
        QTest::newRow("real truncated") << json("42.9") << qint64(-1) << qint64(42);
        // Truncation, not rounding down: -2.9 gives -2, where a floor would give -3.
        QTest::newRow("negative real toward zero") << json("-2.9") << qint64(-1) << qint64(-2);
        QTest::newRow("huge real clamped") << json("1e300") << qint64(-1) << kMax;
        QTest::newRow("huge negative real clamped") << json("-1e300") << qint64(-1) << kMin;
        // 2^63 is one more than a qint64 can hold, so the result is the largest value, 2^63 - 1.
        QTest::newRow("2^63 as number clamped") << json("9223372036854775808") << qint64(-1) << kMax;
        QTest::newRow("infinity clamped") << QJsonValue(std::numeric_limits<double>::infinity()) << qint64(-1) << kMax;
        // Infinity has a nearest end of the range to clamp to, NaN has none, so it takes the
        // fallback.
        QTest::newRow("NaN") << QJsonValue(std::numeric_limits<double>::quiet_NaN()) << qint64(-1) << qint64(-1);
        // A bool is not converted to a number; the fallback of 0 keeps a result of 1 from passing.
        QTest::newRow("true") << json("true") << qint64(0) << qint64(0);
        QTest::newRow("null with fallback") << json("null") << qint64(1) << qint64(1);
        QTest::newRow("missing key") << QJsonValue(QJsonValue::Undefined) << qint64(3) << qint64(3);
        QTest::newRow("list") << json("[1]") << qint64(-1) << qint64(-1);
        QTest::newRow("object") << json("{\"a\":1}") << qint64(-1) << qint64(-1);
    }
    void asInt()
    {
        QFETCH(QJsonValue, value);
        QFETCH(qint64, fallback);
        QFETCH(qint64, expected);
        QCOMPARE(orvo::asInt(value, fallback), expected);
    }

    // `expected` matters only in rows where `isNull` is false; the zeros elsewhere are filler.
    void asIntOrNull_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("isNull");
        QTest::addColumn<qint64>("expected");

        QTest::newRow("empty text") << json("\"\"") << true << qint64(0);
        QTest::newRow("zero") << json("0") << false << qint64(0);
        // -2147483648, the lowest 32-bit integer, stands for "no value" here, as a number and as
        // text alike.
        QTest::newRow("marker value") << json("-2147483648") << true << qint64(0);
        QTest::newRow("marker as text") << json("\"-2147483648\"") << true << qint64(0);
        // Only the exact marker is null; its neighbour is an ordinary number.
        QTest::newRow("one above the marker") << json("-2147483647") << false << qint64(-2147483647);
        // The marker is a 32-bit value, but the result is not limited to 32 bits.
        QTest::newRow("beyond 32 bits") << json("5000000000") << false << qint64(5000000000);
        QTest::newRow("null") << json("null") << true << qint64(0);
        QTest::newRow("word") << json("\"abc\"") << true << qint64(0);
        QTest::newRow("bool") << json("false") << true << qint64(0);
        QTest::newRow("numeric text") << json("\"17\"") << false << qint64(17);
    }
    void asIntOrNull()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, isNull);
        QFETCH(qint64, expected);
        const std::optional<qint64> got = orvo::asIntOrNull(value);
        QCOMPARE(!got.has_value(), isNull);
        // Reading the optional is valid only when it holds a value; the null rows are settled by
        // the comparison above.
        if (got)
            QCOMPARE(*got, expected);
    }

    // Text has to be a complete decimal number, with blanks around it allowed. Part of a number,
    // as in "12abc", is not used.
    void asDouble_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<double>("fallback");
        QTest::addColumn<double>("expected");

        QTest::newRow("text") << json("\"3.50\"") << -1.0 << 3.5;
        QTest::newRow("integer") << json("7") << -1.0 << 7.0;
        QTest::newRow("real") << json("12.25") << -1.0 << 12.25;
        // The exponent is applied: -3 times 10^2 is -300.
        QTest::newRow("exponent text") << json("\"-3e2\"") << -1.0 << -300.0;
        QTest::newRow("blanks around") << json("\" 12 \"") << -1.0 << 12.0;
        QTest::newRow("leading point") << json("\".5\"") << -1.0 << 0.5;
        QTest::newRow("plus sign") << json("\"+2.5\"") << -1.0 << 2.5;
        QTest::newRow("empty text") << json("\"\"") << -1.0 << -1.0;
        QTest::newRow("trailing letters") << json("\"12abc\"") << -1.0 << -1.0;
        QTest::newRow("exponent without digits") << json("\"1.5e\"") << -1.0 << -1.0;
        QTest::newRow("comma decimal") << json("\"3,5\"") << -1.0 << -1.0;
        // This spelling and the hex form below are accepted by C's strtod, so a reader resting on
        // that alone would fail these rows.
        QTest::newRow("C spelling of infinity") << json("\"inf\"") << -1.0 << -1.0;
        QTest::newRow("hex") << json("\"0x10\"") << -1.0 << -1.0;
        // A value too small for a double becomes 0, not the fallback: the text is well formed, it
        // merely underflows.
        QTest::newRow("too small text") << json("\"1e-400\"") << -1.0 << 0.0;
        QTest::newRow("null with fallback") << json("null") << 1.0 << 1.0;
        QTest::newRow("bool") << json("true") << -1.0 << -1.0;
    }
    void asDouble()
    {
        QFETCH(QJsonValue, value);
        QFETCH(double, fallback);
        QFETCH(double, expected);
        QCOMPARE(orvo::asDouble(value, fallback), expected);
    }

    // Words and overflow that lead to non-finite results. NaN is unequal even to itself, so it is
    // tested with isnan instead of a comparison.
    void asDoubleSpecialWords()
    {
        const double inf = std::numeric_limits<double>::infinity();
        QVERIFY(std::isnan(orvo::asDouble(json("\"NaN\""), -1)));
        QCOMPARE(orvo::asDouble(json("\"Infinity\""), -1), inf);
        QCOMPARE(orvo::asDouble(json("\"-Infinity\""), -1), -inf);
        // The counterpart of underflow: well-formed text that is too large gives infinity with its
        // sign, not the fallback.
        QCOMPARE(orvo::asDouble(json("\"1e400\""), -1), inf);
        QCOMPARE(orvo::asDouble(json("\"-1e400\""), -1), -inf);
        // The special words are case-sensitive, so this one is refused.
        QCOMPARE(orvo::asDouble(json("\"nan\""), -1), -1.0);
    }

    void asString_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("expected");

        QTest::newRow("text unchanged") << json("\" a \"") << QString("x") << QString(" a ");
        QTest::newRow("integer") << json("12") << QString("x") << QString("12");
        // This is 2^53 + 1, which a double cannot represent; getting it back unchanged shows that
        // integers do not pass through a double on the way.
        QTest::newRow("large integer") << json("9007199254740993") << QString("x") << QString("9007199254740993");
        QTest::newRow("real") << json("12.5") << QString("x") << QString("12.5");
        // Qt's JSON keeps an integral real as an integer: 12.0 cannot be told from 12.
        QTest::newRow("integral real") << json("12.0") << QString("x") << QString("12");
        // The sum differs from 0.3 in its last binary digits, and the text must carry enough
        // decimals to read back as the same double.
        QTest::newRow("shortest round trip") << QJsonValue(0.1 + 0.2) << QString("x") << QString("0.30000000000000004");
        QTest::newRow("negative real") << json("-1.5") << QString("x") << QString("-1.5");
        // Still written in plain decimals; the next row, ten times smaller, already uses an
        // exponent.
        QTest::newRow("small real") << json("0.000001") << QString("x") << QString("0.000001");
        QTest::newRow("tiny real") << json("1e-7") << QString("x") << QString("1e-7");
        // Too large for a 64-bit integer, so it stays a real and keeps its ".0"; the next row, at
        // 1.5e21, is written with an exponent.
        QTest::newRow("real beyond 64 bits") << json("1e20") << QString("x") << QString("100000000000000000000.0");
        QTest::newRow("exponential") << json("1.5e21") << QString("x") << QString("1.5e+21");
        QTest::newRow("false") << json("false") << QString("x") << QString("false");
        QTest::newRow("true") << json("true") << QString("x") << QString("true");
        QTest::newRow("null") << json("null") << QString("x") << QString("x");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QString("") << QString("");
        // A list is not refused: its compact JSON is returned, and the fallback is left for null
        // and missing values.
        QTest::newRow("list") << json("[1,\"a\"]") << QString("x") << QString("[1,\"a\"]");
    }
    void asString()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, fallback);
        QFETCH(QString, expected);
        QCOMPARE(orvo::asString(value, fallback), expected);
    }

    void doubleTextOfValuesQtKeepsAsReals()
    {
        // Reals that reach asString in code (not through Qt's JSON) keep their fraction.
        QCOMPARE(doubleText(5.0), QStringLiteral("5.0"));
        // -0.0 equals 0.0 in a comparison, so only the text reveals whether the sign survived.
        QCOMPARE(doubleText(-0.0), QStringLiteral("-0.0"));
        QCOMPARE(doubleText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NaN"));
        QCOMPARE(doubleText(-std::numeric_limits<double>::infinity()), QStringLiteral("-Infinity"));
    }

    void asStringOrNull_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("isNull");
        QTest::addColumn<QString>("expected");

        // Empty text is null here, but the text is not trimmed first: a single blank in the next
        // row is a value.
        QTest::newRow("empty text") << json("\"\"") << true << QString();
        QTest::newRow("one blank kept") << json("\" \"") << false << QString(" ");
        // Zero is a real value and must not be mistaken for an absent one.
        QTest::newRow("zero") << json("0") << false << QString("0");
        QTest::newRow("null") << json("null") << true << QString();
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << true << QString();
        QTest::newRow("text") << json("\"Yerevan\"") << false << QString("Yerevan");
    }
    void asStringOrNull()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, isNull);
        QFETCH(QString, expected);
        const std::optional<QString> got = orvo::asStringOrNull(value);
        QCOMPARE(!got.has_value(), isNull);
        if (got)
            QCOMPARE(*got, expected);
    }

    // Records named differently by two endpoints: the first key holding a value wins; null is no
    // value, an empty text is one.
    void firstPresent_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first key") << R"({"name":"Sales","permission_name":"Old"})" << true << "Sales";
        QTest::newRow("null skipped") << R"({"name":null,"permission_name":"Old"})" << true << "Old";
        // The winning value need not be text; the number 7 comes back as "7".
        QTest::newRow("missing skipped") << R"({"permission_name":7})" << true << "7";
        QTest::newRow("empty text counts") << R"({"name":"","permission_name":"Old"})" << true << "";
        QTest::newRow("none") << R"({"name":null,"other":"x"})" << false << "";
    }
    void firstPresent()
    {
        QFETCH(QString, record);
        QFETCH(bool, found);
        QFETCH(QString, expected);
        const QJsonObject row = json(record.toUtf8().constData()).toObject();
        const std::optional<QString> text = orvo::firstPresentText(row, {"name", "permission_name"});
        QCOMPARE(text.has_value(), found);
        // The rows "empty text counts" and "none" both compare equal to an empty string here; only
        // the `found` check tells them apart.
        QCOMPARE(text.value_or(QString()), expected);
        // The raw variant must agree with the text variant on whether anything was found, so both
        // are run on the same record.
        QCOMPARE(isAbsent(orvo::firstPresent(row, {"name", "permission_name"})), !found);
    }

    // Text is true only as "1" or as "true" in any case, with no trimming. Numbers follow another
    // rule, non-zero is true, so the text "2" is false while the number 2 is true.
    void asBool_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("expected");

        QTest::newRow("true") << json("true") << true;
        QTest::newRow("false") << json("false") << false;
        QTest::newRow("True") << json("\"True\"") << true;
        QTest::newRow("TRUE") << json("\"TRUE\"") << true;
        QTest::newRow("text 1") << json("\"1\"") << true;
        QTest::newRow("text 0") << json("\"0\"") << false;
        QTest::newRow("yes") << json("\"yes\"") << false;
        QTest::newRow("on") << json("\"on\"") << false;
        QTest::newRow("leading blank") << json("\" true\"") << false;
        QTest::newRow("text 2") << json("\"2\"") << false;
        QTest::newRow("zero real") << json("0.0") << false;
        QTest::newRow("zero") << json("0") << false;
        QTest::newRow("two") << json("2") << true;
        QTest::newRow("minus one") << json("-1") << true;
        // The number is tested as a real: cutting 0.5 to an integer first would give 0 and
        // therefore false.
        QTest::newRow("half") << json("0.5") << true;
        QTest::newRow("null") << json("null") << false;
        QTest::newRow("list") << json("[1]") << false;
    }
    void asBool()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, expected);
        QCOMPARE(orvo::asBool(value), expected);
    }

    // Text without a zone is read as local time; a Z or an offset gives a result in UTC. The
    // helpers local() and utc() express that difference in the expected values.
    void asDate_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QDateTime>("expected");  // a null QDateTime: no date

        QTest::newRow("date only is local midnight") << json("\"2024-05-01\"") << local(2024, 5, 1);
        QTest::newRow("Z is UTC") << json("\"2024-05-01T10:00:00Z\"") << utc(2024, 5, 1, 10);
        // Digits beyond milliseconds are cut: .123456 becomes 123 ms.
        QTest::newRow("lower-case z") << json("\"2024-05-01T10:00:00.123456z\"") << utc(2024, 5, 1, 10, 0, 0, 123);
        // 10:00 at four hours ahead of UTC is 06:00 UTC.
        QTest::newRow("offset") << json("\"2024-05-01T10:00:00+04:00\"") << utc(2024, 5, 1, 6);
        // A negative offset is added back: 10:30 plus 1:30 is 12:00 UTC.
        QTest::newRow("compact with offset") << json("\"20240501T103000-0130\"") << utc(2024, 5, 1, 12);
        QTest::newRow("server local form") << json("\"2024-05-01 14:30:00\"") << local(2024, 5, 1, 14, 30);
        QTest::newRow("without seconds") << json("\"2024-05-01T14:30\"") << local(2024, 5, 1, 14, 30);
        QTest::newRow("hours only") << json("\"2024-05-01T10\"") << local(2024, 5, 1, 10);
        // The digits are a decimal fraction, not a count of milliseconds: ",5" is half a second,
        // 500 ms.
        QTest::newRow("comma fraction") << json("\"2024-05-01T10:00:00,5\"") << local(2024, 5, 1, 10, 0, 0, 500);
        // The number is first turned into the text "20240501" and read as a compact date; as
        // seconds since 1970 it would fall in that same year.
        QTest::newRow("number is text, not epoch") << json("20240501") << local(2024, 5, 1);
        QTest::newRow("empty") << json("\"\"") << QDateTime();
        QTest::newRow("word") << json("\"soon\"") << QDateTime();
        QTest::newRow("null") << json("null") << QDateTime();
        QTest::newRow("month 13") << json("\"2024-13-01\"") << QDateTime();
        // Impossible dates are refused, not rolled over into March.
        QTest::newRow("February 30") << json("\"2024-02-30\"") << QDateTime();
        QTest::newRow("hour 25") << json("\"2024-05-01T25:00\"") << QDateTime();
        QTest::newRow("trailing text") << json("\"2024-05-01T10:00:00Zjunk\"") << QDateTime();
        // Unlike the number readers, this one does not trim: anything left over after the date
        // makes it invalid.
        QTest::newRow("trailing blank") << json("\"2024-05-01 \"") << QDateTime();
        // A zone is accepted only after a time.
        QTest::newRow("zone on a date") << json("\"2024-05-01Z\"") << QDateTime();
        QTest::newRow("dangling colon") << json("\"2024-05-01T10:\"") << QDateTime();
        QTest::newRow("bool") << json("true") << QDateTime();
    }
    void asDate()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QDateTime, expected);
        const std::optional<QDateTime> got = orvo::asDate(value);
        // A null QDateTime is not valid, so isValid() on the expectation says whether the row
        // expects a date at all.
        QCOMPARE(got.has_value(), expected.isValid());
        if (got) {
            QCOMPARE(*got, expected);
            // QDateTime compares by instant, so equal moments in local time and UTC would pass the
            // line above; this also fixes which of the two is returned.
            QCOMPARE(got->timeSpec(), expected.timeSpec());
        }
    }
};

QTEST_GUILESS_MAIN(JsonReadersTest)
#include "test_json_readers.moc"
