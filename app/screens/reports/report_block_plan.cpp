/*
 * Turns a report block into a plan of finished texts, numbers and colour indexes, with no drawing.
 * planBlock() leads: an error wins, then missing rows, then the block's type picks a metric, a
 * chart or a table. blockRows() keeps the keys in the order of the CBOR map, and that order
 * decides the table's columns, the chart's label column and the metric's main figure. Charts first
 * go through chartColumns(), and a block without a series falls back to the table.
 */
#include "screens/reports/report_block_plan.h"

#include "models/json_readers.h"
#include "models/ordered_json.h"
#include "screens/reports/report_block_format.h"

#include <QCborArray>

#include <algorithm>
#include <cmath>

namespace orvo::reports {

namespace {

// The text form of a block field that should be text ("label", "error", "object_type").
QString fieldText(const QCborMap& block, const char* key)
{
    return asString(block.value(QLatin1String(key)).toJsonValue());
}

// One key that is not text rejects the whole map; an empty map passes.
bool hasOnlyTextKeys(const QCborMap& map)
{
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!it.key().isString())
            return false;
    }
    return true;
}

}  // namespace

// Elements that are not maps, or have other than text keys, are skipped, so row indexes may differ
// from positions in "data". A missing or wrong "data" gives no rows, which planBlock() reports as
// no data.
QList<BlockRow> blockRows(const QCborMap& block)
{
    QList<BlockRow> rows;
    const QCborValue data = block.value(QLatin1String("data"));
    if (!data.isArray())
        return rows;
    const QCborArray list = data.toArray();
    rows.reserve(list.size());
    for (const QCborValue& element : list) {
        if (!element.isMap())
            continue;
        const QCborMap map = element.toMap();
        if (!hasOnlyTextKeys(map))
            continue;
        BlockRow row;
        row.keys.reserve(map.size());
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            const QString key = it.key().toString();
            // The keys are listed apart from the values to preserve the column order.
            row.keys.append(key);
            row.values.insert(key, it.value().toJsonValue());
        }
        rows.append(std::move(row));
    }
    return rows;
}

// Anything but a JSON object becomes an empty map, which planBlock() then shows as a block without
// data.
QCborMap blockFromJson(QByteArrayView json)
{
    const QCborValue value = parseOrderedJson(json);
    return value.isMap() ? value.toMap() : QCborMap();
}

QList<QCborMap> blocksFromCbor(const QCborValue& list)
{
    QList<QCborMap> blocks;
    if (!list.isArray())
        return blocks;
    for (const QCborValue& element : list.toArray()) {
        if (element.isMap())
            blocks.append(element.toMap());
    }
    return blocks;
}

// Splits the first row's keys into one label column and the numeric series. A series needs at
// least one value and no text; gaps are allowed. Rows {month: "Jan", sales: 5} and {month: "Feb",
// sales: null} give the label "month" and the series "sales". Keys that appear only in later rows
// are not considered.
ChartColumns chartColumns(const QList<BlockRow>& rows)
{
    ChartColumns columns;
    if (rows.isEmpty())
        return columns;
    bool labelChosen = false;
    for (const QString& key : rows.first().keys) {
        bool anyValue = false;
        bool anyText = false;
        for (const BlockRow& row : rows) {
            const QJsonValue value = row.value(key);
            if (isAbsent(value))
                continue;
            anyValue = true;
            if (!isNumericVal(value)) {
                anyText = true;
                break;
            }
        }
        // A column without a single value cannot be a series, but it can still become the label.
        if (anyText || !anyValue) {
            if (!labelChosen) {
                columns.label = key;
                labelChosen = true;
            }
        } else {
            columns.series.append(key);
        }
    }
    // With numbers in every column the first one serves as the label: {year: 2024, sales: 5} is
    // labelled by "year".
    if (!labelChosen && !rows.first().keys.isEmpty())
        columns.label = rows.first().keys.first();
    // The label borrowed from the numeric columns must not be drawn as well. A lone numeric column
    // thus leaves no series, and planBlock() shows a table.
    columns.series.removeAll(columns.label);
    return columns;
}

// ---- charts ----------------------------------------------------------------------------------

int axisLabelStep(int labelCount)
{
    // Rounds up so that about eight labels remain: 8 rows give step 1, 9 give 2, 20 give 3. The
    // lower bound of 1 covers an empty chart and keeps the modulo in bottomLabel() from dividing
    // by zero.
    return std::clamp((labelCount + 7) / 8, 1, 1000);
}

QString shortAxisLabel(const QString& label)
{
    // Nine units stay whole because the cut form is as long: "September" is kept, "Categories"
    // becomes "Categori…".
    if (label.size() <= 9)
        return label;
    // Eight units, one fewer when the eighth would split a pair of surrogates.
    const qsizetype cut = label.at(7).isHighSurrogate() ? 7 : 8;
    return label.left(cut) + QStringLiteral("…");
}

int CartesianPlan::labelStep() const
{
    return axisLabelStep(int(labels.size()));
}

QString CartesianPlan::bottomLabel(double x) const
{
    if (!std::isfinite(x))
        return {};
    const double r = std::round(x);
    // Checked as a double before the conversion to int, which is undefined for values out of
    // range. Without labels the upper bound is -1, so nothing passes.
    if (r < 0 || r > double(labels.size()) - 1)
        return {};
    const int row = int(r);
    if (row % labelStep() != 0)
        return {};
    return shortAxisLabel(labels.at(row));
}

int CartesianPlan::rowAt(double x) const
{
    // The clamp below needs an upper bound of at least 0, which an empty list would not give.
    if (labels.isEmpty() || !std::isfinite(x))
        return 0;
    return int(std::clamp(std::round(x), 0.0, double(labels.size() - 1)));
}

QString CartesianPlan::pointTip(int row, int seriesIndex) const
{
    if (row < 0 || row >= labels.size() || seriesIndex < 0 || seriesIndex >= series.size())
        return {};
    const SeriesPlan& s = series.at(seriesIndex);
    return labels.at(row) + QLatin1Char('\n') + s.name + QStringLiteral(": ") + fmtNum(s.values.value(row));
}

// Both ends start at 0, so the range always includes the zero line: values 5 and 8 give 0 to 8, a
// single -3 gives -3 to 0.
std::pair<double, double> CartesianPlan::valueRange() const
{
    double low = 0;
    double high = 0;
    for (const SeriesPlan& s : series) {
        for (double v : s.values) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    return {low, high};
}

// Ticks are whole multiples of the step and reach past the range where needed. For 0 to 70 the raw
// step is 17.5, which becomes 20, so the ticks are 0, 20, 40, 60 and 80.
QList<double> valueTicks(double low, double high)
{
    if (!std::isfinite(low) || !std::isfinite(high) || high < low)
        return {0, 1};
    // A chart of zeros has the range 0 to 0, and a step of zero has no logarithm; widened to 1, it
    // gets the ticks 0, 0.5 and 1.
    if (high == low)
        high = low + 1;
    // About four steps of 1, 2 or 5 times a power of ten.
    const double raw = (high - low) / 4;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    const double step = (norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 5 ? 5 : 10) * magnitude;
    // The small tolerance keeps rounding noise in the division from adding a tick: a quotient just
    // above 3 still ends at 3.
    const double first = std::floor(low / step + 1e-9);
    const double last = std::ceil(high / step - 1e-9);
    QList<double> ticks;
    for (double i = first; i <= last && ticks.size() < 50; i += 1) {
        const double tick = i * step;
        ticks.append(tick == 0 ? 0.0 : tick);
    }
    return ticks;
}

// Every series gets one value per row, so an index into the labels is valid in each series too.
// Missing values become 0 through chartNumber(), not gaps.
CartesianPlan planCartesian(const QList<BlockRow>& rows, const ChartColumns& columns)
{
    CartesianPlan plan;
    plan.labels.reserve(rows.size());
    for (const BlockRow& row : rows)
        plan.labels.append(labelText(row.value(columns.label)));
    // Series beyond the limit are left out, not summed as planPie() does with its slices.
    const int count = std::min<int>(kMaxSeries, int(columns.series.size()));
    for (int k = 0; k < count; ++k) {
        SeriesPlan series;
        series.key = columns.series.at(k);
        series.name = prettyKey(series.key);
        series.colour = k;
        series.values.reserve(rows.size());
        for (const BlockRow& row : rows)
            series.values.append(chartNumber(row.value(series.key)));
        plan.series.append(std::move(series));
    }
    return plan;
}

// ---- pies ------------------------------------------------------------------------------------

PiePlan planPie(const QList<BlockRow>& rows, const ChartColumns& columns, bool donut)
{
    PiePlan plan;
    plan.donut = donut;
    // A pie shows one series, the first; further numeric columns are not drawn.
    const QString seriesKey = columns.series.value(0);
    QList<SlicePlan> slices;
    for (const BlockRow& row : rows) {
        SlicePlan slice;
        slice.name = labelText(row.value(columns.label));
        slice.amount = chartNumber(row.value(seriesKey));
        slices.append(std::move(slice));
    }
    // The last permitted place goes to a slice that sums up the remaining rows, so exactly
    // kMaxSlices are left. The sum has to be taken before resize() drops those rows.
    if (slices.size() > kMaxSlices) {
        SlicePlan rest;
        rest.name = QStringLiteral("…");
        for (qsizetype i = kMaxSlices - 1; i < slices.size(); ++i)
            rest.amount += slices.at(i).amount;
        slices.resize(kMaxSlices - 1);
        slices.append(std::move(rest));
    }
    // The total uses the real amounts, so the slivers set below do not shift the percentages.
    for (const SlicePlan& slice : slices)
        plan.total += slice.amount;
    for (int i = 0; i < slices.size(); ++i) {
        SlicePlan& slice = slices[i];
        slice.colour = i;
        // A pie cannot draw a slice of nothing (or less): such a slice is a sliver.
        slice.drawn = slice.amount > 0 ? slice.amount : 0.001;
        slice.legend = slice.name + QStringLiteral(" · ") + fmtNum(slice.amount);
        // Without a positive total there is no meaningful share, and zero would be a divisor.
        // Shares are rounded one by one and need not add up to 100: three equal slices show 33%
        // each.
        if (plan.total > 0)
            slice.legend += QStringLiteral(" (%1%)").arg(qint64(std::round(slice.amount / plan.total * 100)));
    }
    plan.slices = std::move(slices);
    return plan;
}

// ---- metric and table ------------------------------------------------------------------------

MetricPlan planMetric(const QList<BlockRow>& rows)
{
    MetricPlan plan;
    if (rows.isEmpty())
        return plan;
    const BlockRow& row = rows.first();
    qsizetype main = -1;
    // The first numeric column of the first row is the main figure. {name: "May", total: 1200}
    // shows "1,200" with the caption "total" and "name: May" beneath.
    for (qsizetype i = 0; i < row.keys.size() && main < 0; ++i) {
        if (isNumericVal(row.value(row.keys.at(i))))
            main = i;
    }
    // Without any number the first column is shown as text.
    if (main < 0 && !row.keys.isEmpty())
        main = 0;
    // Only a row without keys gets here, and it shows the dash for a missing value.
    if (main < 0) {
        plan.value = fmtNum(QJsonValue());
        return plan;
    }
    plan.value = fmtNum(row.value(row.keys.at(main)));
    plan.caption = prettyKey(row.keys.at(main));
    for (qsizetype i = 0; i < row.keys.size(); ++i) {
        if (i == main)
            continue;
        const QString& key = row.keys.at(i);
        plan.captions.append(prettyKey(key) + QStringLiteral(": ") + fmtNum(row.value(key)));
    }
    return plan;
}

TablePlan planTable(const QList<BlockRow>& rows)
{
    TablePlan plan;
    if (rows.isEmpty())
        return plan;
    // The first row sets the columns: a key found only in later rows is not shown, and one missing
    // there becomes "—".
    plan.keys = rows.first().keys;
    const qsizetype shown = std::min<qsizetype>(rows.size(), kMaxTableRows);
    for (const QString& key : plan.keys) {
        plan.headers.append(prettyKey(key));
        bool numeric = true;
        // Only the rows displayed are tested, so text further down does not change the column.
        // Absent values do not count against it, and a column of nothing else stays numeric.
        for (qsizetype r = 0; r < shown && numeric; ++r) {
            const QJsonValue value = rows.at(r).value(key);
            numeric = isAbsent(value) || isNumericVal(value);
        }
        plan.numeric.append(numeric);
    }
    plan.cells.reserve(shown);
    for (qsizetype r = 0; r < shown; ++r) {
        QStringList cells;
        cells.reserve(plan.keys.size());
        for (const QString& key : plan.keys)
            cells.append(fmtNum(rows.at(r).value(key)));
        plan.cells.append(std::move(cells));
    }
    return plan;
}

// ---- blocks ----------------------------------------------------------------------------------

BlockPlan planBlock(const QCborMap& block)
{
    BlockPlan plan;
    // Read before the early returns, so error and no-data blocks keep their title.
    plan.title = fieldText(block, "label");
    plan.error = fieldText(block, "error");
    if (!plan.error.isEmpty()) {
        plan.body = BlockBody::error;
        return plan;
    }
    const QList<BlockRow> rows = blockRows(block);
    if (rows.isEmpty()) {
        plan.body = BlockBody::noData;
        return plan;
    }
    // Any type but the chart kinds, none included, is drawn as a table.
    const QString type = fieldText(block, "object_type");
    if (type == QLatin1String("metric_card")) {
        plan.body = BlockBody::metric;
        plan.metric = planMetric(rows);
        return plan;
    }
    static const QList<std::pair<QLatin1String, BlockBody>> charts = {
        {QLatin1String("bar_chart"), BlockBody::bar},   {QLatin1String("line_chart"), BlockBody::line},
        {QLatin1String("area_chart"), BlockBody::area}, {QLatin1String("pie_chart"), BlockBody::pie},
        {QLatin1String("donut_chart"), BlockBody::donut}};
    for (const auto& [name, body] : charts) {
        if (type != name)
            continue;
        const ChartColumns columns = chartColumns(rows);
        if (columns.series.isEmpty())
            break;  // nothing to draw: the rows as a table
        plan.body = body;
        if (body == BlockBody::pie || body == BlockBody::donut)
            plan.pie = planPie(rows, columns, body == BlockBody::donut);
        else
            plan.chart = planCartesian(rows, columns);
        return plan;
    }
    plan.body = BlockBody::table;
    plan.table = planTable(rows);
    return plan;
}

}  // namespace orvo::reports
