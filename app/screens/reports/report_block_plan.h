#pragma once

// What a report block draws, worked out without any widget: which body the block gets, its
// label and series columns, the points of its charts with their axis texts, the slices of a pie
// with their legend, the cells of a table. The views only draw a plan.
//
// A block is a map {"label", "error", "object_type", "data"} as the server runs it; its rows are
// maps whose key order is the order of their columns. QJsonObject sorts its keys, so blocks are
// held as QCborMap, which keeps them in the order the server wrote them (see ordered_json.h).

#include <QCborMap>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvo::reports {

// One row of a block: its values, and its keys in the order the row holds them.
struct BlockRow {
    QStringList keys;
    QJsonObject values;

    // The value under `key`; undefined (read as null) when the row lacks it.
    QJsonValue value(const QString& key) const { return values.value(key); }
};

// The rows of a block: the elements of its "data" list that are maps with text keys, in order.
// A "data" that is not a list gives none.
QList<BlockRow> blockRows(const QCborMap& block);

// A block written as JSON text (tests, the stand-in's fixtures); an empty map when the text is
// not a JSON object.
QCborMap blockFromJson(QByteArrayView json);
// The map elements of a JSON list of blocks, in order.
QList<QCborMap> blocksFromCbor(const QCborValue& list);

// The column that labels the points of a chart, and the columns it draws as series.
struct ChartColumns {
    QString label;
    QStringList series;

    bool operator==(const ChartColumns&) const = default;
};

// The label column is the first column holding a value that is not numeric in some row (or,
// failing that, the first column that is null in every row, or the first column); every other
// column holding at least one value, all of them numeric, is a series, in column order.
ChartColumns chartColumns(const QList<BlockRow>& rows);

enum class BlockBody { error, noData, metric, bar, line, area, pie, donut, table };

struct MetricPlan {
    QString value;          // the main value, formatted
    QString caption;        // its pretty key
    QStringList captions;   // "key: value" of every other entry of the row
};

// Charts draw at most this many series; pies at most this many slices.
inline constexpr int kMaxSeries = 3;
inline constexpr int kMaxSlices = 6;
// Tables show at most this many rows.
inline constexpr int kMaxTableRows = 200;

struct SeriesPlan {
    QString key;
    QString name;          // the pretty key
    QList<double> values;  // one per row
    int colour = 0;        // index into chartPalette()
};

// A bar, line or area chart: point r of every series stands at x = r.
struct CartesianPlan {
    QStringList labels;  // the label column's text of every row
    QList<SeriesPlan> series;

    bool showsLegend() const { return series.size() > 1; }
    // Every how many rows the bottom axis writes a label.
    int labelStep() const;
    // The bottom axis's text at x: the label of row round(x), cut short, when that row is one
    // the step writes; empty elsewhere.
    QString bottomLabel(double x) const;
    // The row a point at x belongs to: x rounded, held within the rows.
    int rowAt(double x) const;
    // The tool tip of one point: the row's label, then "series: value".
    QString pointTip(int row, int seriesIndex) const;
    // The lowest and highest value the value axis must show (0 always among them).
    std::pair<double, double> valueRange() const;
};

// ⌈n / 8⌉, held between 1 and 1000.
int axisLabelStep(int labelCount);
// A label of more than 9 UTF-16 units cut to its first 8 and "…".
QString shortAxisLabel(const QString& label);

// The values at which the value axis writes a label and draws a grid line: round steps over
// [low, high], the first at or under low and the last at or over high.
QList<double> valueTicks(double low, double high);

struct SlicePlan {
    QString name;
    double amount = 0;  // what the legend says
    double drawn = 0;   // what the pie draws: the amount, or a sliver when it is not positive
    int colour = 0;
    QString legend;     // "name · amount (p%)"
};

struct PiePlan {
    QList<SlicePlan> slices;
    double total = 0;
    bool donut = false;
};

struct TablePlan {
    QStringList keys;
    QStringList headers;
    QList<bool> numeric;           // per column: aligned to the right
    QList<QStringList> cells;      // per shown row, per column
};

struct BlockPlan {
    QString title;
    BlockBody body = BlockBody::noData;
    QString error;  // the server's error text of an error block
    MetricPlan metric;
    CartesianPlan chart;
    PiePlan pie;
    TablePlan table;
};

// The plan of a block; colours are palette indexes, so a plan does not change with the theme.
BlockPlan planBlock(const QCborMap& block);

// The parts of a plan, from a block's rows.
MetricPlan planMetric(const QList<BlockRow>& rows);
CartesianPlan planCartesian(const QList<BlockRow>& rows, const ChartColumns& columns);
PiePlan planPie(const QList<BlockRow>& rows, const ChartColumns& columns, bool donut);
TablePlan planTable(const QList<BlockRow>& rows);

}  // namespace orvo::reports
