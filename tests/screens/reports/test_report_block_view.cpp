// Report blocks as views: which body each block gets, what charts, legends, axes and tables
// show, hover tips, and the recolouring on a theme change.

#include "app_fixture.h"

#include "i18n/tables.h"
#include "screens/reports/report_block_format.h"
#include "screens/reports/report_block_view.h"
#include "screens/reports/report_charts.h"
#include "theme/theme.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_delegate.h"
#include "widgets/list/responsive_table_pane.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPieSeries>
#include <QPieSlice>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using namespace orvo;
using namespace orvo::reports;

namespace {

// Builds the view of one block from its JSON text and shows it at the given width, as high as the
// size hint says before the resize. It has no parent, so the caller owns it, and pointers found
// inside it are valid only while the returned pointer lives. Showing it matters: isVisible() on a
// child such as a hover tip is true only when its ancestors are shown too.
std::unique_ptr<ReportBlockView> viewOf(const QByteArray& json, int width = 700)
{
    auto view = std::make_unique<ReportBlockView>(blockFromJson(json));
    view->resize(width, view->sizeHint().height());
    view->show();
    return view;
}

// A view without a message line gives an empty string, so a comparison with an expected text fails
// cleanly instead of reading a null pointer.
QString messageOf(const ReportBlockView& view)
{
    const auto* label = view.findChild<QLabel*>(QStringLiteral("blockMessage"));
    return label ? label->text() : QString();
}

// `count` rows {"name": <label(i)>, "a": i, "b": 2i, ...} with `series` numeric columns.
QByteArray chartBlock(const char* type, int count, int series, const std::function<QString(int)>& label)
{
    QByteArray rows;
    for (int i = 0; i < count; ++i) {
        // The label goes into the JSON unescaped, so a test's label must not hold a quotation mark
        // or a backslash.
        QByteArray row = "{\"name\":\"" + label(i).toUtf8() + "\"";
        for (int s = 0; s < series; ++s)
            row += ",\"s" + QByteArray::number(s) + "\":" + QByteArray::number(i * (s + 1));
        // The comma goes before each row but the first; with a count of 0 the data is an empty
        // list.
        rows += (i ? "," : "") + row + "}";
    }
    return QByteArray("{\"object_type\":\"") + type + "\",\"data\":[" + rows + "]}";
}

}  // namespace

class ReportBlockViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. The expected texts are
    // English and the colour test starts from the light theme, so a theme or language left over
    // from an earlier test has to be put back here.
    void init()
    {
        test::resetApp();
        applyAppTheme(QStringLiteral("light"), false);
        i18n::detail::applyLanguage(QStringLiteral("en"));
    }

    void emptyListSaysNoBlocks()
    {
        // The returned widget has no other owner here, so the unique_ptr deletes it; reset()
        // further down replaces it with the second list.
        std::unique_ptr<QWidget> list(buildReportBlocks({}));
        const auto* empty = list->findChild<QLabel*>(QStringLiteral("noBlocks"));
        QVERIFY(empty);
        QCOMPARE(empty->text(), QStringLiteral("No blocks found"));
        QCOMPARE(list->findChildren<ReportBlockView*>().size(), 0);

        // Blocks with nothing but a label still get a view each, and the "noBlocks" line goes away
        // as soon as there is one block.
        list.reset(buildReportBlocks({blockFromJson(R"({"label":"A"})"), blockFromJson(R"({"label":"B"})")}));
        QCOMPARE(list->findChildren<ReportBlockView*>().size(), 2);
        QVERIFY(!list->findChild<QLabel*>(QStringLiteral("noBlocks")));
    }

    void errorAndEmptyBlocksShowOneLine()
    {
        // The block has both an error and a row that could be drawn. The error wins: its line
        // appears, no chart is built, and the title stays.
        auto failed = viewOf(R"({"label":"Stock","object_type":"bar_chart","error":"timeout","data":[{"w":"Main","n":5}]})");
        QCOMPARE(messageOf(*failed), QStringLiteral("Run failed: timeout"));
        QCOMPARE(failed->findChildren<ReportChart*>().size(), 0);
        QCOMPARE(failed->findChild<QLabel*>(QStringLiteral("blockTitle"))->text(), QStringLiteral("Stock"));

        // Without an error, an empty data list gives the "No data" line instead of a table with
        // only a header.
        auto empty = viewOf(R"({"label":"Refunds","object_type":"table","data":[]})");
        QCOMPARE(messageOf(*empty), QStringLiteral("No data"));
        QVERIFY(!empty->findChild<ResponsiveTable*>());
    }

    void serverTextStaysText()
    {
        // Label and error come from the server, and a QLabel left at its default format would
        // render such text as markup. Because text() returns the source string either way, the
        // format has to be checked as well.
        auto view = viewOf(R"({"label":"<b>Bold</b> & co","error":"<i>timeout</i>"})");
        const auto* title = view->findChild<QLabel*>(QStringLiteral("blockTitle"));
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QCOMPARE(title->text(), QStringLiteral("<b>Bold</b> & co"));
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("blockMessage"))->textFormat(), Qt::PlainText);
    }

    void metricShowsTheMainValueAndTheRest()
    {
        // The first field is text, so the main value is total_revenue, although it arrives as a
        // string. It is written with grouping and two decimals, its key becomes the caption with a
        // space for the underscore, and the other fields follow in their order as "key: value".
        auto view = viewOf(R"({"object_type":"metric_card","data":[{"period":"March","total_revenue":"1234567.5","orders":12}]})");
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("metricValue"))->text(), QStringLiteral("1,234,567.50"));
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("metricCaption"))->text(), QStringLiteral("total revenue"));
        QStringList extras;
        for (const QLabel* label : view->findChildren<QLabel*>(QStringLiteral("metricExtra")))
            extras << label->text();
        QCOMPARE(extras, (QStringList{"period: March", "orders: 12"}));
    }

    void tablesFallBackAndRightAlignNumbers_data()
    {
        QTest::addColumn<QByteArray>("block");
        // The second column mixes a number, a number as text and a null, and still has to count as
        // numeric.
        QTest::newRow("unknown type") << QByteArray(R"({"object_type":"order_ledger","data":[{"who":"Ann","n":5},{"who":"Bob","n":"7.5"},{"who":null,"n":null}]})");
        // A donut needs numbers to draw; with a text column only, the block falls back to a table
        // like an unknown type.
        QTest::newRow("donut of text only") << QByteArray(R"({"object_type":"donut_chart","data":[{"who":"Ann"},{"who":"Bob"}]})");
    }

    void tablesFallBackAndRightAlignNumbers()
    {
        QFETCH(QByteArray, block);
        auto view = viewOf(block);
        auto* table = view->findChild<ResponsiveTable*>();
        QVERIFY(table);
        QCOMPARE(table->currentLayout(), ResponsiveTable::Layout::dataTable);
        QVERIFY(view->findChildren<ReportChart*>().isEmpty());
        const JsonRowsModel* model = table->model();
        QCOMPARE(model->columnDef(0)->label, QStringLiteral("who"));
        // The mask drops the vertical part of the alignment, so only left or right is compared.
        QCOMPARE(cellAlignment(model->columnDef(0), false) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        // Only the first data row has a second column; the donut row ends after the checks on
        // "who".
        if (model->columnCount() > 1) {
            QCOMPARE(cellAlignment(model->columnDef(1), false) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
            QStringList cells;
            for (int r = 0; r < model->rowCount(); ++r)
                cells << model->cell(r, 1).text;
            // Decimals are decided per cell, not per column: 5 stays "5" while "7.5" becomes
            // "7.50". A null shows as a dash in the text column as well.
            QCOMPARE(cells, (QStringList{"5", "7.50", "—"}));
            QCOMPARE(model->cell(2, 0).text, QStringLiteral("—"));
        }
    }

    void tableShowsTwoHundredRowsAtTheirFullHeight()
    {
        // 250 rows go in and the model keeps 200. The view is only 300 wide, so the columns may or
        // may not need a horizontal scroll bar.
        auto view = viewOf(chartBlock("list", 250, 1, [](int i) { return QStringLiteral("R%1").arg(i); }), 300);
        auto* table = view->findChild<ResponsiveTable*>();
        QCOMPARE(table->model()->rowCount(), 200);
        TablePane* pane = table->dataTable();
        // No scrolling of its own in height: the table is as high as its header and rows.
        QCOMPARE(pane->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // The horizontal bar takes height only when the columns overflow, which a maximum above 0
        // tells. Leaving it out would make the expected height too small in that case.
        const int bar = pane->horizontalScrollBar()->maximum() > 0 ? pane->horizontalScrollBar()->sizeHint().height() : 0;
        // The first row's height stands for all 200, so the sum holds only while rows are equally
        // high. With rows of 32 and no bar it is 36 + 200 * 32 = 6436.
        QCOMPARE(table->height(), pane->horizontalHeader()->height() + 200 * pane->rowHeight(0) + bar);
        QVERIFY(pane->rowHeight(0) >= 32 && pane->rowHeight(0) <= 40);
        QCOMPARE(pane->horizontalHeader()->height(), 36);
    }

    void barChartDrawsItsSeriesWithoutLegendForOne()
    {
        // "total" holds a number and a null and is drawn; "count" holds "3" and "x" and is left
        // out. One series remains, so there is no legend to tell series apart.
        auto view = viewOf(R"({"object_type":"bar_chart","data":[{"month":"Jan","total":10,"count":"3"},{"month":"Feb","total":null,"count":"x"}]})");
        auto* chart = view->findChild<CartesianChart*>();
        QVERIFY(chart);
        QCOMPARE(chart->barSeries()->count(), 1);
        QBarSet* set = chart->barSeries()->barSets().first();
        QCOMPARE(set->label(), QStringLiteral("total"));
        QCOMPARE(set->at(0), 10.0);
        // A null still takes its place in the bar set, as 0, so the values stay in step with the
        // bottom labels.
        QCOMPARE(set->at(1), 0.0);
        QVERIFY(!chart->legend());
        QCOMPARE(chart->bottomLabels(), (QStringList{"Jan", "Feb"}));
        QCOMPARE(chart->chartView()->height(), 220);
    }

    void chartsTakeThreeSeriesAndListThemInTheLegend_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("bar") << QByteArray("bar_chart");
        QTest::newRow("line") << QByteArray("line_chart");
        QTest::newRow("area") << QByteArray("area_chart");
    }

    void chartsTakeThreeSeriesAndListThemInTheLegend()
    {
        QFETCH(QByteArray, type);
        // Five numeric columns go in and three are kept. The names "2020" to "2023" would read as
        // numbers too, yet they remain the row labels and don't turn up as a series.
        auto view = viewOf(chartBlock(type.constData(), 4, 5, [](int i) { return QString::number(2020 + i); }));
        auto* chart = view->findChild<CartesianChart*>();
        QVERIFY(chart);
        QVERIFY(chart->legend());
        QCOMPARE(chart->legend()->texts(), (QStringList{"s0", "s1", "s2"}));
        if (type == "bar_chart") {
            QCOMPARE(chart->barSeries()->count(), 3);
        } else {
            QCOMPARE(chart->lines().size(), 3);
            QCOMPARE(chart->lines().at(2)->count(), 4);
            // The x value is the row's index and y its number: row 3 of s2 is 3 * (2 + 1) = 9.
            QCOMPARE(chart->lines().at(2)->at(3), QPointF(3, 9));
            QCOMPARE(chart->lines().at(0)->pen().widthF(), 2.0);
            // An area chart keeps its three lines and has an area for each; a plain line chart has
            // no areas.
            QCOMPARE(chart->areas().size(), type == "area_chart" ? 3 : 0);
        }
        QCOMPARE(chart->seriesColour(1), chartColour(1));
    }

    void bottomAxisWritesEveryFourthOfThirtyLabels()
    {
        // Thirty labels would not fit side by side, so every fourth is written, starting with the
        // first: rows 0, 4, ... 28 make 8 labels.
        auto view = viewOf(chartBlock("bar_chart", 30, 1, [](int i) { return QStringLiteral("Row %1").arg(i); }));
        auto* chart = view->findChild<CartesianChart*>();
        const QStringList categories = chart->bottomAxis()->categoriesLabels();
        QCOMPARE(categories.size(), 8);
        QList<int> at;
        // A category's end value is where its label sits, which here equals the row index. That
        // shows the labels stand at their own rows and were not merely counted.
        for (const QString& category : categories)
            at << int(chart->bottomAxis()->endValue(category));
        QCOMPARE(at, (QList<int>{0, 4, 8, 12, 16, 20, 24, 28}));
        QCOMPARE(chart->bottomLabels().first(), QStringLiteral("Row 0"));
    }

    void axisLabelsAreShortAndLiteral()
    {
        const QString armenian = QStringLiteral("Հաճախորդներիցը");  // 14 letters
        // The second and the fourth label are equal on purpose, to see whether both keep a
        // category.
        const QList<QString> labels = {armenian, QStringLiteral("<b>x</b>"), QStringLiteral("A&B"), QStringLiteral("<b>x</b>")};
        auto view = viewOf(chartBlock("line_chart", 4, 1, [&labels](int i) { return labels.at(i); }));
        auto* chart = view->findChild<CartesianChart*>();
        // bottomLabels() gives the texts as a reader sees them: cut to 8 letters and an ellipsis,
        // with no escaping. The axis holds the escaped form.
        QCOMPARE(chart->bottomLabels(), (QStringList{armenian.left(8) + QStringLiteral("…"), "<b>x</b>", "A&B", "<b>x</b>"}));
        // Qt Charts reads axis labels as markup: they reach it escaped, and two equal labels
        // stay two categories.
        const QStringList categories = chart->bottomAxis()->categoriesLabels();
        QCOMPARE(categories.size(), 4);
        // Only the start is compared, because something may follow the text to keep equal labels
        // apart. QCategoryAxis does not take the same label twice, so without that the fourth row
        // would lose its category.
        QVERIFY(categories.at(1).startsWith(QStringLiteral("&lt;b&gt;x&lt;/b&gt;")));
        QVERIFY(categories.at(2).startsWith(QStringLiteral("A&amp;B")));
        QVERIFY(categories.at(3) != categories.at(1));
        QVERIFY(!categories.join(QString()).contains(QLatin1Char('<')));
    }

    void valueAxisWritesCompactNumbers()
    {
        // One value on each side of zero, so the axis has to reach both ways and still write a
        // mark at 0.
        auto view = viewOf(R"({"object_type":"bar_chart","data":[{"m":"Jan","v":1500000},{"m":"Feb","v":-300000}]})");
        auto* chart = view->findChild<CartesianChart*>();
        const QStringList labels = chart->valueAxis()->categoriesLabels();
        QVERIFY(labels.contains(QStringLiteral("0")));
        // Which mark appears depends on the step chosen: steps of 500,000 put one on 1.5M, steps
        // of 1,000,000 end at 2.0M. Either is accepted.
        QVERIFY(labels.contains(QStringLiteral("1.5M")) || labels.contains(QStringLiteral("2.0M")));
        QVERIFY(chart->valueAxis()->min() <= -300000);
        QVERIFY(chart->valueAxis()->max() >= 1500000);
    }

    void piesKeepSixSlicesWithTheirLegend()
    {
        // Of eight rows, A to E keep a slice each and the last three are summed into the sixth: 1
        // + 2 + 3 = 6. The total is 156, so that slice's share is 3.8 percent, written as 4%.
        auto view = viewOf(R"({"object_type":"pie_chart","data":[
            {"s":"A","n":10},{"s":"B","n":20},{"s":"C","n":30},{"s":"D","n":40},{"s":"E","n":50},
            {"s":"F","n":1},{"s":"G","n":2},{"s":"H","n":3}]})");
        auto* pie = view->findChild<PieChart*>();
        QVERIFY(pie);
        QCOMPARE(pie->series()->count(), 6);
        QCOMPARE(pie->series()->slices().last()->label(), QStringLiteral("…"));
        QCOMPARE(pie->series()->slices().last()->value(), 6.0);
        // Names and shares are read from the legend, so the slices themselves carry no labels.
        QVERIFY(!pie->series()->slices().first()->isLabelVisible());
        QCOMPARE(pie->legend()->texts().last(), QStringLiteral("… · 6 (4%)"));
        QCOMPARE(pie->chartView()->height(), 190);
    }

    void piesOfNothingDrawEqualSlices()
    {
        auto view = viewOf(R"({"object_type":"donut_chart","data":[{"s":"A","n":0},{"s":"B","n":0},{"s":"C","n":"0"}]})");
        auto* pie = view->findChild<PieChart*>();
        // With a total of 0 a pie would have nothing to draw, so each slice gets the same tiny
        // value. The legend still writes the real 0 and leaves out the share, which would be a
        // division by zero.
        for (QPieSlice* slice : pie->series()->slices())
            QCOMPARE(slice->value(), 0.001);
        QCOMPARE(pie->legend()->texts(), (QStringList{"A · 0", "B · 0", "C · 0"}));
        QVERIFY(pie->series()->holeSize() > 0.3);  // a donut's ring around a wide hole

        auto percent = viewOf(R"({"object_type":"pie_chart","data":[{"s":"A","n":50},{"s":"B","n":30},{"s":"C","n":20}]})");
        QCOMPARE(percent->findChild<PieChart*>()->legend()->texts(), (QStringList{"A · 50 (50%)", "B · 30 (30%)", "C · 20 (20%)"}));
    }

    void aDarkThemeChangesColoursOneTwoAndFour()
    {
        // Six rows fill six slices without a summed one, so the slices use palette colours 0 to 5,
        // one each.
        auto view = viewOf(R"({"object_type":"pie_chart","data":[{"s":"A","n":1},{"s":"B","n":2},{"s":"C","n":3},
                                                                {"s":"D","n":4},{"s":"E","n":5},{"s":"F","n":6}]})");
        auto bars = viewOf(chartBlock("bar_chart", 3, 3, [](int i) { return QString::number(i); }));
        auto* pie = view->findChild<PieChart*>();
        auto* chart = bars->findChild<CartesianChart*>();
        QList<QColor> before;
        for (QPieSlice* slice : pie->series()->slices())
            before << slice->color();
        const QColor barBefore = chart->seriesColour(1);

        // Both views are already built. The same slice and chart objects are read again
        // afterwards, so the recolouring has to happen in place and not by building new charts.
        applyAppTheme(QStringLiteral("dark"), false);
        QList<QColor> after;
        for (QPieSlice* slice : pie->series()->slices())
            after << slice->color();
        for (int i = 0; i < 6; ++i) {
            // Only these palette entries differ between the two themes; 0, 3 and 5 must come out
            // unchanged.
            const bool changes = i == 1 || i == 2 || i == 4;
            QCOMPARE(after.at(i) != before.at(i), changes);
            QCOMPARE(after.at(i), chartColour(i));
        }
        // A fixed colour is compared as well, since a check against chartColour() alone would
        // still pass if the palette itself were wrong.
        QCOMPARE(after.at(1), QColor(0xD97706));
        QCOMPARE(chart->seriesColour(1), QColor(0xD97706));
        QVERIFY(chart->seriesColour(1) != barBefore);
        // The slice borders take the card's colour, so they have to follow the theme too;
        // T::card() is read after the switch and gives the dark one.
        QCOMPARE(pie->series()->slices().first()->borderColor(), T::card());
    }

    void hoveringABarShowsItsValueAsPlainText()
    {
        auto view = viewOf(R"({"object_type":"bar_chart","data":[{"m":"<b>Jan</b>","total":1234.5,"n":2},{"m":"Feb","total":null,"n":1}]})");
        auto* chart = view->findChild<CartesianChart*>();
        QBarSet* totals = chart->barSeries()->barSets().first();
        // The series' own signal is emitted directly, so no mouse position or finished layout is
        // needed. The index is the row, the set is the series.
        Q_EMIT chart->barSeries()->hovered(true, 0, totals);
        QVERIFY(chart->tip()->isVisible());
        // The tip shows the row's label as it came, tags included, then the series and its
        // formatted value on a second line.
        QCOMPARE(chart->tip()->text(), QStringLiteral("<b>Jan</b>\ntotal: 1,234.50"));
        Q_EMIT chart->barSeries()->hovered(true, 1, chart->barSeries()->barSets().at(1));
        QCOMPARE(chart->tip()->text(), QStringLiteral("Feb\nn: 1"));
        // The same signal with false hides the tip again.
        Q_EMIT chart->barSeries()->hovered(false, 1, chart->barSeries()->barSets().at(1));
        QVERIFY(!chart->tip()->isVisible());
    }

    void hoveringALineShowsEveryPointOfTheNearestRow()
    {
        auto view = viewOf(chartBlock("line_chart", 5, 2, [](int i) { return QStringLiteral("D%1").arg(i); }));
        auto* chart = view->findChild<CartesianChart*>();
        // The plot gets its size only once the chart is laid out; mapping a value to a position
        // before that would aim the mouse at the wrong place.
        QTRY_VERIFY(chart->chart()->plotArea().width() > 100);
        // x = 2.3 lies between rows 2 and 3 and nearer to 2. The tip then lists both series of
        // that row, 2 * 1 = 2 and 2 * 2 = 4, each under the row's label.
        const QPointF at = chart->chart()->mapToPosition(QPointF(2.3, 1), chart->lines().first());
        QMouseEvent move(QEvent::MouseMove, at, chart->chartView()->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // A graphics view receives its mouse events through the viewport, so both the move and the
        // leave are sent there.
        QCoreApplication::sendEvent(chart->chartView()->viewport(), &move);
        QVERIFY(chart->tip()->isVisible());
        QCOMPARE(chart->tip()->text(), QStringLiteral("D2\ns0: 2\nD2\ns1: 4"));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(chart->chartView()->viewport(), &leave);
        QVERIFY(!chart->tip()->isVisible());
    }

    void axesFollowAChartBuiltSmallAndShownWide()
    {
        // As in a tab that is built before it is shown: laid out narrow first.
        auto view = viewOf(chartBlock("bar_chart", 6, 1, [](int i) { return QStringLiteral("L%1").arg(i); }), 160);
        auto* chart = view->findChild<CartesianChart*>();
        // Lets the narrow layout really take place first; otherwise the chart might only ever see
        // the wide size and the test would prove nothing.
        QCoreApplication::processEvents();
        view->hide();
        view->resize(900, view->height());
        view->show();
        QTRY_VERIFY(chart->chart()->plotArea().width() > 700);
        // The value axis's grid lines reach across the wide plot, not only the narrow one.
        qreal reach = 0;
        for (const QGraphicsItem* item : chart->chart()->scene()->items()) {
            // Hidden lines are skipped so that a leftover one can't pass for a grid line. The end
            // point is in the item's own coordinates and has to be mapped to the scene before it
            // is compared.
            if (const auto* line = dynamic_cast<const QGraphicsLineItem*>(item); line && line->isVisible())
                reach = std::max(reach, line->mapToScene(line->line().p2()).x());
        }
        QVERIFY2(reach > chart->chart()->plotArea().right() - 2, qPrintable(QString::number(reach)));
    }

    void barsComeNearTheirWidth()
    {
        auto one = viewOf(chartBlock("bar_chart", 3, 1, [](int i) { return QString::number(i); }), 800);
        auto* chart = one->findChild<CartesianChart*>();
        QTRY_VERIFY(chart->chart()->plotArea().width() > 100);
        // Qt gives the bar width as a fraction of a category's slot, and three rows share the
        // plot. Multiplied by the slot it turns into pixels, which must match the wanted pitch to
        // within half a pixel.
        const qreal slot = chart->chart()->plotArea().width() / 3;
        QVERIFY(qAbs(chart->barSeries()->barWidth() * slot - chart->barPitch()) < 0.5);
        QCOMPARE(chart->barPitch(), 16.0);  // 14 drawn, 2 of gap
        // Three series to a row get thinner bars, and the pitch is counted per bar, not per group.
        auto three = viewOf(chartBlock("bar_chart", 3, 3, [](int i) { return QString::number(i); }), 800);
        QCOMPARE(three->findChild<CartesianChart*>()->barPitch(), 10.0);  // 8 drawn, 2 of gap
    }
};

// Supplies main() with the QApplication that widgets need. The .moc include must follow because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(ReportBlockViewTest)
#include "test_report_block_view.moc"
