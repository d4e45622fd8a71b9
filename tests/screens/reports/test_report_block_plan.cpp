// What report blocks draw, worked out without widgets: number formats, the choice of label and
// series columns, chart axes, pie slices and tables.

#include "task_runner.h"

#include "i18n/l10n.h"
#include "screens/reports/report_block_format.h"
#include "screens/reports/report_block_plan.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QtTest>

#include <ctime>

using namespace orvo;
using namespace orvo::reports;

// Lets a BlockBody be stored in a QVariant, which the test tables need: blockBodies_data adds a
// column of this type and blockBodies fetches it. The macro has to stand outside any namespace,
// hence the full name.
Q_DECLARE_METATYPE(orvo::reports::BlockBody)

namespace {

// Puts the text in as the value of "data" and takes it through blockFromJson and blockRows, so the
// planning functions get rows built just as planBlock's input is. `json` must be one complete JSON
// value, normally a list.
QList<BlockRow> rowsOf(const char* json)
{
    return blockRows(blockFromJson(QByteArray("{\"data\":") + json + "}"));
}

// `count` rows {"name": "R<i>", "value": <i>} as JSON text.
QByteArray numberedRows(int count, const char* type)
{
    // The comma goes before each row but the first, so a count of 0 still gives a valid empty
    // list. Row i carries the value i, which lets a test tell from a label or cell which row it
    // came from.
    QByteArray rows;
    for (int i = 0; i < count; ++i)
        rows += (i ? "," : "") + QByteArray("{\"name\":\"R") + QByteArray::number(i) + "\",\"value\":" + QByteArray::number(i) + "}";
    // `type` goes in unescaped, so it must not hold quotes or backslashes.
    return QByteArray("{\"object_type\":\"") + type + "\",\"data\":[" + rows + "]}";
}

}  // namespace

// Most slots come in pairs: Qt Test runs the `_data` slot once to fill a table, then the slot of
// the same name once for each row. The language set through L10n::instance() is shared by the
// whole process and outlives the slot that set it, so a test whose expected text depends on the
// language has to set it itself.
class ReportBlockPlanTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot once, before the first test, so the zone is in place before any date
    // is formatted.
    void initTestCase()
    {
        // Moments are shown in local time: the dates of a table read alike on every machine.
        qputenv("TZ", "UTC");
        // Changing the variable alone is not enough: the C library may already have read the zone,
        // and tzset makes it read TZ again.
        tzset();
    }

    void fmtNumWritesValues_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole number") << QJsonValue(1234567) << QStringLiteral("1,234,567");
        QTest::newRow("numeric text with a fraction") << QJsonValue(QStringLiteral("1000.5")) << QStringLiteral("1,000.50");
        QTest::newRow("negative") << QJsonValue(-1234.5) << QStringLiteral("-1,234.50");
        // A number with a fraction gets exactly two decimals, so 1.5 is padded to 1.50, while a
        // whole real such as 12.0 in the next row gets none.
        QTest::newRow("two decimals exactly") << QJsonValue(1.5) << QStringLiteral("1.50");
        QTest::newRow("whole real") << QJsonValue(12.0) << QStringLiteral("12");
        QTest::newRow("small") << QJsonValue(999) << QStringLiteral("999");
        QTest::newRow("zero") << QJsonValue(0) << QStringLiteral("0");
        // Negative zero equals zero but still carries a sign bit, which must not come out as "-0".
        QTest::newRow("negative zero") << QJsonValue(-0.0) << QStringLiteral("0");
        QTest::newRow("rounds to two") << QJsonValue(2.345678) << QStringLiteral("2.35");
        // This is 2^53 + 1, the first whole number a double cannot hold: passed through one it
        // would end in 992. The qint64 keeps it an integer, and the formatter has to do so too.
        QTest::newRow("integer beyond a double's digits") << QJsonValue(qint64(9007199254740993)) << QStringLiteral("9,007,199,254,740,993");
        QTest::newRow("text with blanks") << QJsonValue(QStringLiteral(" 42 ")) << QStringLiteral("42");
        QTest::newRow("other text") << QJsonValue(QStringLiteral("abc")) << QStringLiteral("abc");
        // The names of non-finite values are not taken as numbers, here or in isNumericVal, so
        // they come out unchanged.
        QTest::newRow("Infinity stays text") << QJsonValue(QStringLiteral("Infinity")) << QStringLiteral("Infinity");
        QTest::newRow("NaN stays text") << QJsonValue(QStringLiteral("NaN")) << QStringLiteral("NaN");
        // Null and a missing value both read as a dash, so an empty cell can be told from a real
        // 0.
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QStringLiteral("—");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QStringLiteral("—");
        QTest::newRow("boolean") << QJsonValue(true) << QStringLiteral("true");
        QTest::newRow("list") << QJsonValue(QJsonArray{1, 2}) << QStringLiteral("[1,2]");
    }

    void fmtNumWritesValues()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        QCOMPARE(fmtNum(value), expected);
    }

    // A cell holding an ISO date or date-time reads as the page's language writes dates (the
    // moment in local time, here UTC); other texts, numbers among them, stay as they are.
    void datesInCells_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("expected");
        // The three shapes a date comes in: an instant with a zone, a date-time without one, and a
        // bare day. With the zone set to UTC the first two give the same 10:30, and the day gets
        // no time at all.
        const QJsonValue utc(QStringLiteral("2025-03-14T10:30:00.000Z"));
        const QJsonValue local(QStringLiteral("2025-03-14 10:30:00"));
        const QJsonValue day(QStringLiteral("2025-03-14"));
        QTest::newRow("en: an instant") << "en" << utc << "Mar 14, 2025 10:30";
        QTest::newRow("en: zone-less") << "en" << local << "Mar 14, 2025 10:30";
        QTest::newRow("en: a day") << "en" << day << "Mar 14, 2025";
        QTest::newRow("ru: an instant") << "ru" << utc << QStringLiteral("14 мар. 2025 г. 10:30");
        QTest::newRow("ru: a day") << "ru" << day << QStringLiteral("14 мар. 2025 г.");
        QTest::newRow("hy: an instant") << "hy" << utc << QStringLiteral("14 մրտ, 2025 թ. 10:30");
        QTest::newRow("hy: a day") << "hy" << day << QStringLiteral("14 մրտ, 2025 թ.");
        // It has the shape of a date, but there is no month 13 or day 40, so the text is left
        // alone instead of being rolled over into another date.
        QTest::newRow("not a calendar day") << "ru" << QJsonValue(QStringLiteral("2025-13-40")) << "2025-13-40";
        QTest::newRow("a date inside a text") << "ru" << QJsonValue(QStringLiteral("ORD-2025-03-14")) << "ORD-2025-03-14";
        QTest::newRow("a figure of eight digits") << "ru" << QJsonValue(QStringLiteral("20250314")) << "20,250,314";
    }
    void datesInCells()
    {
        QFETCH(QString, language);
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        // Neither fmtNum nor labelText takes a language; both read the current one, so it must be
        // set before they are called.
        orvo::test::runTask(orvo::i18n::L10n::instance().setLanguage(language));
        // Russian sets its year's abbreviation off with a narrow space.
        const auto plain = [](QString text) { return text.replace(QChar(0x202F), QLatin1Char(' ')); };
        QCOMPARE(plain(fmtNum(value)), expected);
        // The two functions agree on every row but one: as a cell, 20250314 is a number and gets
        // grouped, while as a label it keeps its digits as they came. That row therefore expects
        // the original text here.
        QCOMPARE(plain(labelText(value)), value.toString() == u"20250314" ? value.toString() : expected);
    }

    void numericValues_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<double>("number");
        QTest::newRow("number") << QJsonValue(5) << true << 5.0;
        QTest::newRow("numeric text") << QJsonValue(QStringLiteral("7.5")) << true << 7.5;
        QTest::newRow("exponent") << QJsonValue(QStringLiteral("1e3")) << true << 1000.0;
        QTest::newRow("Infinity") << QJsonValue(QStringLiteral("Infinity")) << false << 0.0;
        QTest::newRow("-Infinity") << QJsonValue(QStringLiteral("-Infinity")) << false << 0.0;
        QTest::newRow("NaN") << QJsonValue(QStringLiteral("NaN")) << false << 0.0;
        QTest::newRow("empty text") << QJsonValue(QString()) << false << 0.0;
        QTest::newRow("word") << QJsonValue(QStringLiteral("x")) << false << 0.0;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false << 0.0;
        // A boolean is not numeric, although fmtNum can write it as text.
        QTest::newRow("boolean") << QJsonValue(true) << false << 0.0;
    }

    void numericValues()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, numeric);
        QFETCH(double, number);
        QCOMPARE(isNumericVal(value), numeric);
        // Whatever is not numeric counts as 0 in a chart, so a stray text or null cannot bring NaN
        // or infinity into sums, ranges or drawing.
        QCOMPARE(chartNumber(value), number);
    }

    void compactNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("999") << 999.0 << QStringLiteral("999");
        QTest::newRow("1000") << 1000.0 << QStringLiteral("1.0K");
        // 999999 / 1000 is 999.999, which rounded to one decimal would read "1000.0K". The scale
        // has to be chosen with the rounding in mind, which gives 1.0M.
        QTest::newRow("999999 rounds to the next scale") << 999999.0 << QStringLiteral("1.0M");
        QTest::newRow("1500000000") << 1500000000.0 << QStringLiteral("1.5B");
        QTest::newRow("2000000") << 2000000.0 << QStringLiteral("2.0M");
        QTest::newRow("-1500") << -1500.0 << QStringLiteral("-1.5K");
        // Below 1000 a whole number gets no decimal, whereas a scaled one keeps it even when it is
        // zero, as in 1.0K and 2.0M.
        QTest::newRow("12") << 12.0 << QStringLiteral("12");
        QTest::newRow("12.5") << 12.5 << QStringLiteral("12.5");
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QStringLiteral("—");
        QTest::newRow("ru: millions") << 3000000.0 << QStringLiteral("ru|3,0 млн");
        QTest::newRow("ru: thousands") << 500000.0 << QStringLiteral("ru|500,0 тыс.");
        QTest::newRow("hy: thousands") << 1500.0 << QStringLiteral("hy|1,5 հզր");
        QTest::newRow("ru: a fraction") << 12.5 << QStringLiteral("ru|12,5");
    }

    void compactNumbers()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        // A row in another language than English names it before a bar.
        const qsizetype bar = expected.indexOf(QLatin1Char('|'));
        // indexOf gives -1 when there is no bar, and such a row is in English. English is set
        // explicitly as well, because an earlier row or test may have left another language
        // behind.
        orvo::test::runTask(orvo::i18n::L10n::instance().setLanguage(bar > 0 ? expected.left(bar) : QStringLiteral("en")));
        if (bar > 0)
            expected = expected.mid(bar + 1);
        // The formatted text may hold no-break spaces, for instance before the scale word; they
        // are made plain so that the table can be typed with ordinary blanks.
        QCOMPARE(compactNum(value).replace(QChar(0x00A0), QLatin1Char(' ')), expected);
    }

    void prettyKeysReplaceUnderscores()
    {
        QCOMPARE(prettyKey(QStringLiteral("total_amount")), QStringLiteral("total amount"));
        // Each underscore becomes one blank: doubled, leading and trailing ones are neither merged
        // nor trimmed, and the case of the letters stays.
        QCOMPARE(prettyKey(QStringLiteral("__Sum_")), QStringLiteral("  Sum "));
    }

    void rowsKeepTheirColumnOrderAndSkipWhatIsNotARow()
    {
        // Of the six entries only the two objects are rows. The keys are deliberately out of
        // alphabetical order: a QJsonObject would sort them, and the choice of label and series
        // depends on the order in which they were sent.
        const QList<BlockRow> rows = rowsOf(R"([{"month":"Jan","total":10,"count":"3"}, 5, "x", null, [1],
                                               {"zeta":1,"alpha":2}])");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).keys, (QStringList{"month", "total", "count"}));
        QCOMPARE(rows.at(1).keys, (QStringList{"zeta", "alpha"}));
        QVERIFY(blockRows(blockFromJson(R"({"data":{"a":1}})")).isEmpty());
        QVERIFY(blockRows(blockFromJson(R"({"label":"x"})")).isEmpty());
        // JSON text cannot produce a map with an integer key, so this one is built by hand. An
        // entry without any text key does not count as a row.
        QCborMap intKeys;
        intKeys.insert(1, 2);
        QVERIFY(blockRows(QCborMap{{QStringLiteral("data"), QCborArray{intKeys}}}).isEmpty());
    }

    void chartColumnsChooseLabelAndSeries_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("series");
        // One text is enough to rule a column out: "count" is "3" in the first row but "x" in the
        // second. A null does not do so, which keeps "total" as a series.
        QTest::newRow("text column labels, text in a later row makes a text column")
            << R"([{"month":"Jan","total":10,"count":"3"},{"month":"Feb","total":null,"count":"x"}])"
            << "month" << QStringList{"total"};
        // With no text column to choose, the first one becomes the label and is taken out of the
        // series, so years are not drawn as amounts.
        QTest::newRow("all numeric: the first column labels")
            << R"([{"year":2023,"a":1,"b":2}])" << "year" << QStringList{"a", "b"};
        // A column without a single number is not numeric, so "x" is chosen as the label although
        // "a" stands before it.
        QTest::newRow("a column null everywhere labels")
            << R"([{"a":1,"x":null,"b":"2"},{"a":2,"b":3}])" << "x" << QStringList{"a", "b"};
        // "none" could have been the label too, but "who" comes first. The column passed over is
        // not numeric, so it does not become a series either.
        QTest::newRow("the first text column wins over a later empty one")
            << R"([{"n":1,"who":"Ann","none":null,"v":"4"}])" << "who" << QStringList{"n", "v"};
        QTest::newRow("Infinity is text")
            << R"([{"v":1,"w":"Infinity"}])" << "w" << QStringList{"v"};
        QTest::newRow("no series") << R"([{"name":"A"},{"name":"B"}])" << "name" << QStringList{};
        // The first row alone decides which columns exist; "late" holds a number but is missing
        // there.
        QTest::newRow("keys only later rows have are ignored")
            << R"([{"name":"A"},{"name":"B","late":5}])" << "name" << QStringList{};
    }

    void chartColumnsChooseLabelAndSeries()
    {
        QFETCH(QString, rows);
        QFETCH(QString, label);
        QFETCH(QStringList, series);
        const ChartColumns columns = chartColumns(rowsOf(rows.toUtf8().constData()));
        QCOMPARE(columns.label, label);
        QCOMPARE(columns.series, series);
    }

    // The cases follow an order of precedence: an error first, then the lack of rows, then the
    // object type. A table is the fallback for unknown types and for charts with nothing numeric
    // to draw.
    void blockBodies_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<BlockBody>("body");
        const QString rows = QStringLiteral(R"("data":[{"m":"Jan","v":1}])");
        QTest::newRow("error wins over rows") << R"({"error":"timeout","object_type":"bar_chart",)" + rows + "}" << BlockBody::error;
        QTest::newRow("error that is not text") << R"({"error":504})" << BlockBody::error;
        // An empty error text must not hide the block, so the plan goes on to the object type.
        QTest::newRow("empty error is none") << R"({"error":"","object_type":"pie_chart",)" + rows + "}" << BlockBody::pie;
        QTest::newRow("no rows") << R"({"object_type":"bar_chart","data":[]})" << BlockBody::noData;
        QTest::newRow("data not a list") << R"({"object_type":"bar_chart","data":"x"})" << BlockBody::noData;
        QTest::newRow("metric") << R"({"object_type":"metric_card",)" + rows + "}" << BlockBody::metric;
        QTest::newRow("bar") << R"({"object_type":"bar_chart",)" + rows + "}" << BlockBody::bar;
        QTest::newRow("line") << R"({"object_type":"line_chart",)" + rows + "}" << BlockBody::line;
        QTest::newRow("area") << R"({"object_type":"area_chart",)" + rows + "}" << BlockBody::area;
        QTest::newRow("donut") << R"({"object_type":"donut_chart",)" + rows + "}" << BlockBody::donut;
        QTest::newRow("type compared exactly") << R"({"object_type":"Bar_chart",)" + rows + "}" << BlockBody::table;
        QTest::newRow("unknown type") << R"({"object_type":"funnel",)" + rows + "}" << BlockBody::table;
        QTest::newRow("no type") << "{" + rows + "}" << BlockBody::table;
        // The rows are there but no column is numeric, so there would be no slice to size. The
        // texts are shown as a table instead of an empty chart.
        QTest::newRow("donut of text only") << R"({"object_type":"donut_chart","data":[{"m":"Jan"},{"m":"Feb"}]})"
                                            << BlockBody::table;
        QTest::newRow("bar without series") << R"({"object_type":"bar_chart","data":[{"m":"Jan","n":"x"}]})"
                                            << BlockBody::table;
    }

    void blockBodies()
    {
        QFETCH(QString, block);
        QFETCH(BlockBody, body);
        QCOMPARE(planBlock(blockFromJson(block.toUtf8())).body, body);
    }

    void blockTitlesAndErrorsAreTheirTextForm()
    {
        // The title is the label's plain text form, not a formatted amount: fmtNum would have made
        // it 12.50.
        const BlockPlan plan = planBlock(blockFromJson(R"({"label":12.5,"error":"timeout","data":[{"a":1}]})"));
        QCOMPARE(plan.title, QStringLiteral("12.5"));
        QCOMPARE(plan.error, QStringLiteral("timeout"));
        QCOMPARE(planBlock(QCborMap()).title, QString());
    }

    void metricTakesTheFirstNumericEntry()
    {
        // "period" is passed over because its value is a text, and "total_revenue" is the first
        // numeric entry. The remaining entries become captions in their column order, and the
        // second row is ignored.
        MetricPlan plan = planMetric(rowsOf(R"([{"period":"March","total_revenue":"1234567.5","orders":12,"note":null},{"x":1}])"));
        QCOMPARE(plan.value, QStringLiteral("1,234,567.50"));
        QCOMPARE(plan.caption, QStringLiteral("total revenue"));
        QCOMPARE(plan.captions, (QStringList{"period: March", "orders: 12", "note: —"}));

        // With no numeric entry at all, the first one serves as the value and the rest as
        // captions.
        plan = planMetric(rowsOf(R"([{"best":"Ann","team":"North"}])"));
        QCOMPARE(plan.value, QStringLiteral("Ann"));
        QCOMPARE(plan.caption, QStringLiteral("best"));
        QCOMPARE(plan.captions, QStringList{"team: North"});
    }

    void barChartPlanTakesThreeSeries()
    {
        // Five columns follow the label. "c" drops out as text, and of the four left the limit of
        // three cuts "e".
        BlockPlan plan = planBlock(blockFromJson(R"({"object_type":"bar_chart","data":[
            {"m":"Jan","a":1,"b":2,"c":3,"d":4,"e":5},{"m":"Feb","a":"6","b":null,"c":"x7","d":1,"e":1}]})"));
        // "c" holds a text in the second row: it is no series, so the first three are a, b, d.
        QCOMPARE(plan.body, BlockBody::bar);
        QCOMPARE(plan.chart.series.size(), 3);
        QCOMPARE(plan.chart.series.at(0).name, QStringLiteral("a"));
        QCOMPARE(plan.chart.series.at(2).key, QStringLiteral("d"));
        QCOMPARE(plan.chart.series.at(0).values, (QList<double>{1, 6}));
        // The null in February is drawn as 0, so every series keeps one value per row and an index
        // means the same row in each of them.
        QCOMPARE(plan.chart.series.at(1).values, (QList<double>{2, 0}));
        // The colour is the position among the chosen series, not among the columns: "d" is the
        // third series and gets 2.
        QCOMPARE(plan.chart.series.at(2).colour, 2);
        QVERIFY(plan.chart.showsLegend());
        // The arguments are the row and then the series: row 1 is February and series 0 is "a".
        QCOMPARE(plan.chart.pointTip(1, 0), QStringLiteral("Feb\na: 6"));

        plan = planBlock(blockFromJson(R"({"object_type":"bar_chart","data":[{"month":"Jan","total":10,"count":"3"},
                                                                        {"month":"Feb","total":null,"count":"x"}]})"));
        QCOMPARE(plan.chart.series.size(), 1);
        QCOMPARE(plan.chart.series.at(0).values, (QList<double>{10, 0}));
        // A single series needs no legend.
        QVERIFY(!plan.chart.showsLegend());
    }

    void bottomAxisThinsAndShortensLabels()
    {
        const BlockPlan plan = planBlock(blockFromJson(numberedRows(30, "bar_chart")));
        // At most eight labels are wanted: 30 / 8 is 3.75, rounded up to every 4th row.
        QCOMPARE(plan.chart.labelStep(), 4);
        QStringList shown;
        // The loop runs past both ends on purpose: an axis may ask for a label at -1, 30 or 31,
        // where there is no row, and must get an empty text.
        for (int x = -1; x <= 31; ++x) {
            if (!plan.chart.bottomLabel(x).isEmpty())
                shown << plan.chart.bottomLabel(x);
        }
        QCOMPARE(shown, (QStringList{"R0", "R4", "R8", "R12", "R16", "R20", "R24", "R28"}));
        // A position is rounded to the nearest row before the step is applied: 3.6 becomes row 4,
        // which has a label, while 29.6 becomes 30, one past the last row.
        QCOMPARE(plan.chart.bottomLabel(3.6), QStringLiteral("R4"));
        QCOMPARE(plan.chart.bottomLabel(29.6), QString());

        QCOMPARE(axisLabelStep(1), 1);
        QCOMPARE(axisLabelStep(8), 1);
        QCOMPARE(axisLabelStep(9), 2);
        // An eighth of the rows would be 12500, but 1000 is expected, so the limit of eight labels
        // does not hold for very long lists.
        QCOMPARE(axisLabelStep(100000), 1000);

        const QString armenian = QStringLiteral("Հաճախորդներիցը");  // 14 letters
        // Guards the test's own data: size() counts UTF-16 units, and the cut below is measured in
        // the same units.
        QCOMPARE(armenian.size(), 14);
        QCOMPARE(shortAxisLabel(armenian), armenian.left(8) + QStringLiteral("…"));
        // Nine characters stay whole, since eight and an ellipsis would be no shorter.
        QCOMPARE(shortAxisLabel(QStringLiteral("123456789")), QStringLiteral("123456789"));
        // Markup is treated as ordinary characters: the first eight are kept, even though this
        // cuts through a tag.
        QCOMPARE(shortAxisLabel(QStringLiteral("<b>bold</b>")), QStringLiteral("<b>bold<…"));
        // An emoji across the cut is not split in half.
        QCOMPARE(shortAxisLabel(QStringLiteral("1234567😀89")), QStringLiteral("1234567…"));
    }

    void pointsBelongToTheNearestRow()
    {
        const CartesianPlan plan = planBlock(blockFromJson(numberedRows(5, "line_chart"))).chart;
        // Positions outside the chart are held to the first or last row, so a pointer beyond the
        // edge still yields a valid index. A half goes up: 1.5 belongs to row 2.
        QCOMPARE(plan.rowAt(-3), 0);
        QCOMPARE(plan.rowAt(1.4), 1);
        QCOMPARE(plan.rowAt(1.5), 2);
        QCOMPARE(plan.rowAt(40), 4);
        QCOMPARE(plan.valueRange(), (std::pair<double, double>{0, 4}));
    }

    void valueTicksCoverTheRange_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::newRow("positive") << 0.0 << 97.0;
        QTest::newRow("negative and positive") << -1500.0 << 4200.0;
        QTest::newRow("large") << 0.0 << 1.8e9;
        QTest::newRow("small fractions") << 0.0 << 0.37;
        // A range without any height still has to give at least two rising ticks, or the axis
        // would have no scale.
        QTest::newRow("all zero") << 0.0 << 0.0;
    }

    void valueTicksCoverTheRange()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        const QList<double> ticks = valueTicks(low, high);
        QVERIFY(ticks.size() >= 2 && ticks.size() <= 12);
        QVERIFY(ticks.first() <= low);
        QVERIFY(ticks.last() >= high);
        QSet<QString> labels;
        for (qsizetype i = 1; i < ticks.size(); ++i)
            QVERIFY(ticks.at(i) > ticks.at(i - 1));
        // compactNum shortens the numbers, so ticks set too close could share a label: 1.21 and
        // 1.24 billion both read 1.2B. The set drops duplicates, which makes its size the check.
        // Labels are compared only with one another, so the current language does not matter.
        for (double tick : ticks)
            labels.insert(compactNum(tick));
        QCOMPARE(labels.size(), ticks.size());  // no two grid lines read the same
    }

    void pieKeepsFiveSlicesAndSumsTheRest()
    {
        // A to E keep their own slices. F, G and H are summed into a sixth: 1 + 2 + 3.5 = 6.5. The
        // total still covers all eight rows: 150 + 6.5 = 156.5.
        const PiePlan pie = planBlock(blockFromJson(R"({"object_type":"pie_chart","data":[
            {"s":"A","n":10},{"s":"B","n":20},{"s":"C","n":30},{"s":"D","n":40},{"s":"E","n":50},
            {"s":"F","n":1},{"s":"G","n":2},{"s":"H","n":3.5}]})")).pie;
        QCOMPARE(pie.slices.size(), 6);
        QCOMPARE(pie.slices.last().name, QStringLiteral("…"));
        QCOMPARE(pie.slices.last().amount, 6.5);
        QCOMPARE(pie.slices.last().colour, 5);
        QCOMPARE(pie.total, 156.5);
        QVERIFY(!pie.donut);
    }

    void pieLegends_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QStringList>("legend");
        QTest::addColumn<QList<double>>("drawn");
        QTest::newRow("percentages") << R"([{"s":"A","n":50},{"s":"B","n":30},{"s":"C","n":20}])"
                                     << QStringList{"A · 50 (50%)", "B · 30 (30%)", "C · 20 (20%)"}
                                     << QList<double>{50, 30, 20};
        // A share of a zero total cannot be worked out, so the legend leaves the percentage off.
        // The small equal amounts give each slice something to draw.
        QTest::newRow("all zero: equal slivers, no percentages")
            << R"([{"s":"A","n":0},{"s":"B","n":0}])" << QStringList{"A · 0", "B · 0"} << QList<double>{0.001, 0.001};
        // The total is 60 - 10 + 0 = 50, which makes the shares 120% and -20%. The legend keeps
        // the true amount while `drawn` is raised to 0.001, as a slice cannot have a negative or
        // zero size. The last row shows a null name as a dash and a text amount as 0.
        QTest::newRow("a negative amount counts in the total")
            << R"([{"s":"A","n":60},{"s":"B","n":-10},{"s":null,"n":"x"}])"
            << QStringList{"A · 60 (120%)", "B · -10 (-20%)", "— · 0 (0%)"} << QList<double>{60, 0.001, 0.001};
        QTest::newRow("rounded to whole percents") << R"([{"s":"A","n":1},{"s":"B","n":2}])"
                                                   << QStringList{"A · 1 (33%)", "B · 2 (67%)"} << QList<double>{1, 2};
    }

    void pieLegends()
    {
        QFETCH(QString, rows);
        QFETCH(QStringList, legend);
        QFETCH(QList<double>, drawn);
        // The columns are given by hand instead of being chosen by chartColumns, which would
        // refuse "n" as a series in the case where one amount is the text "x".
        const PiePlan pie = planPie(rowsOf(rows.toUtf8().constData()), {QStringLiteral("s"), {QStringLiteral("n")}}, true);
        QStringList legends;
        QList<double> drawnAmounts;
        for (const SlicePlan& slice : pie.slices) {
            legends << slice.legend;
            drawnAmounts << slice.drawn;
        }
        QCOMPARE(legends, legend);
        QCOMPARE(drawnAmounts, drawn);
    }

    void tableShowsTwoHundredRowsWithNumericColumns()
    {
        const BlockPlan plan = planBlock(blockFromJson(numberedRows(250, "list")));
        // 250 rows go in and the table stops at 200, the last one shown being R199.
        QCOMPARE(plan.table.cells.size(), 200);
        QCOMPARE(plan.table.headers, (QStringList{"name", "value"}));
        QCOMPARE(plan.table.numeric, (QList<bool>{false, true}));
        QCOMPARE(plan.table.cells.at(199), (QStringList{"R199", "199"}));

        // The second row lacks "none" altogether, and its cell must still be filled with a dash so
        // that the later cells stay under their headers.
        const TablePlan table = planTable(rowsOf(R"([{"qty":5,"who":"Ann","none":null,"mixed":1},
                                                   {"qty":"7.5","who":2,"mixed":"Infinity"},
                                                   {"qty":null,"who":"Bob","none":null,"mixed":2}])"));
        // A number in "who" does not outweigh its texts, and "Infinity" makes "mixed" a text
        // column. Nulls are neutral, so "none" counts as numeric here, unlike in chartColumns,
        // where an all-null column can become the label.
        QCOMPARE(table.numeric, (QList<bool>{true, false, true, false}));
        QCOMPARE(table.cells.at(0), (QStringList{"5", "Ann", "—", "1"}));
        QCOMPARE(table.cells.at(1), (QStringList{"7.50", "2", "—", "Infinity"}));
        QCOMPARE(table.cells.at(2), (QStringList{"—", "Bob", "—", "2"}));
    }
};

// Runs the tests on a QCoreApplication, so no display is needed, and nothing tested here may
// create a widget. The .moc file is included below because a class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(ReportBlockPlanTest)
#include "test_report_block_plan.moc"
