// The formatting of record values: money texts, joined names and colours written as text.

#include "app_fixture.h"

#include "utils/record_format.h"

#include <QJsonObject>
#include <QtTest>

using namespace orvo;

// Runs the formatting functions over tables of input and expected text, covering missing, null and
// malformed values as well as ordinary ones. Each _data slot fills the rows and the slot of the
// same name fetches one row at a time. Those slots share their names with the functions under test
// and would hide them inside the class, hence the orvo:: in the calls. Columns travel as QVariant,
// so the optional colour has to be declared as a metatype here, before it is used.
Q_DECLARE_METATYPE(std::optional<QColor>)

class RecordFormatTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { test::resetApp(); }

    void money_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QJsonValue>("currency");
        QTest::addColumn<QString>("expected");
        // Undefined is what a missing JSON field reads as. Both it and the null currency below
        // must fall back to AMD.
        const QJsonValue none(QJsonValue::Undefined);
        QTest::newRow("groups and two decimals") << QJsonValue(1234.5) << none << "1,234.50 AMD";
        QTest::newRow("millions, other currency") << QJsonValue(1234567.891) << QJsonValue("USD") << "1,234,567.89 USD";
        QTest::newRow("negative") << QJsonValue(-1234.5) << none << "-1,234.50 AMD";
        // Text that cannot be read as a number counts as zero, while numeric text in the next row
        // is converted.
        QTest::newRow("text that is no number") << QJsonValue("abc") << none << "0.00 AMD";
        QTest::newRow("numeric text") << QJsonValue("2400.00") << none << "2,400.00 AMD";
        QTest::newRow("null currency") << QJsonValue(5) << QJsonValue(QJsonValue::Null) << "5.00 AMD";
        // Rounding comes before grouping: 999.999 becomes 1000.00 and only then needs its comma.
        QTest::newRow("small") << QJsonValue(999.999) << none << "1,000.00 AMD";
        QTest::newRow("no grouping under 1000") << QJsonValue(0.5) << none << "0.50 AMD";
        // Rounded to two decimals this is zero, so the sign has to be judged after rounding or the
        // text would read "-0.00 AMD".
        QTest::newRow("a tiny negative is no minus") << QJsonValue(-0.001) << none << "0.00 AMD";
        // Some number parsers accept this word, so a value that is not finite must end as zero
        // too.
        QTest::newRow("not finite") << QJsonValue("Infinity") << none << "0.00 AMD";
    }

    void money()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QJsonValue, currency);
        QFETCH(QString, expected);
        QCOMPARE(orvo::money(value, currency), expected);
    }

    void wholeMoney_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("grouped, no fraction") << 1500.0 << "1,500 AMD";
        QTest::newRow("rounded to the nearest unit") << 1499.6 << "1,500 AMD";
        QTest::newRow("millions") << 1234567.4 << "1,234,567 AMD";
        QTest::newRow("under 1000") << 80.0 << "80 AMD";
        QTest::newRow("negative") << -2500.0 << "-2,500 AMD";
        // The same sign rule without decimals: -0.4 rounds to 0 and loses its minus.
        QTest::newRow("a small negative is no minus") << -0.4 << "0 AMD";
    }

    void wholeMoney()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        // The last argument is the number of decimals; with 0 the point goes as well.
        QCOMPARE(orvo::money(value, QStringLiteral("AMD"), 0), expected);
    }

    void fullName_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both") << QJsonObject{{"f", "Anna"}, {"l", "Petrosyan"}} << "Anna Petrosyan";
        // The blank is put in only between two parts that are present.
        QTest::newRow("only the second, no leading blank") << QJsonObject{{"l", "Petrosyan"}} << "Petrosyan";
        QTest::newRow("only the first") << QJsonObject{{"f", "Anna"}, {"l", QJsonValue::Null}} << "Anna";
        // The second field is missing and the first is empty; both count as absent, which leaves
        // the dash.
        QTest::newRow("both empty") << QJsonObject{{"f", ""}} << "—";
        // The first part keeps its own trailing blank and the joining one follows, which makes two
        // before the B.
        QTest::newRow("not trimmed") << QJsonObject{{"f", " A "}, {"l", "B"}} << " A  B";
        QTest::newRow("numbers as text") << QJsonObject{{"f", 12}} << "12";
    }

    void fullName()
    {
        QFETCH(QJsonObject, record);
        QFETCH(QString, expected);
        QCOMPARE(orvo::fullName(record, QStringLiteral("f"), QStringLiteral("l")), expected);
        // The optional last argument replaces the dash, so it is tried only where the dash was
        // expected.
        if (expected == QLatin1String("—"))
            QCOMPARE(orvo::fullName(record, QStringLiteral("f"), QStringLiteral("l"), QStringLiteral("?")), QStringLiteral("?"));
    }

    void parseHexColor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QColor>>("expected");
        // Blanks around the text are dropped, unlike in fullName.
        QTest::newRow("six digits with blanks") << " #1e90ff " << std::optional<QColor>(QColor(0x1E90FF));
        // Each digit of the short form is doubled: 0, a, 0 become 00, AA, 00.
        QTest::newRow("three digits") << "#0a0" << std::optional<QColor>(QColor(0x00AA00));
        QTest::newRow("without #") << "EF4444" << std::optional<QColor>(QColor(0xEF4444));
        QTest::newRow("five digits") << "12345" << std::optional<QColor>();
        QTest::newRow("two digits") << "#12" << std::optional<QColor>();
        QTest::newRow("not hexadecimal") << "#12345g" << std::optional<QColor>();
        // Six characters follow the #, but one is a sign. Number parsers such as QString::toInt
        // accept "+12345", so the length and a successful conversion are not proof enough.
        QTest::newRow("a sign inside") << "#+12345" << std::optional<QColor>();
        QTest::newRow("empty") << "" << std::optional<QColor>();
        // Three characters long like the short form, and a name QColor itself knows, yet not a
        // hexadecimal text.
        QTest::newRow("a name") << "red" << std::optional<QColor>();
    }

    void parseHexColor()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QColor>, expected);
        const std::optional<QColor> colour = orvo::parseHexColor(text);
        // Comparing presence first ends the row on a mismatch, so expected surely holds a value
        // when it is read below.
        QCOMPARE(colour.has_value(), expected.has_value());
        if (colour) {
            // rgb() leaves out the alpha, which is why opacity has its own check.
            QCOMPARE(colour->rgb(), expected->rgb());
            QCOMPARE(colour->alpha(), 255);
        }
    }
};

// QColor needs no GUI application, so a core one is enough.
QTEST_GUILESS_MAIN(RecordFormatTest)
#include "test_record_format.moc"
