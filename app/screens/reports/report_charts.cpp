/*
 * Draws chart plans with Qt Charts: bars, lines and areas on two axes, pies and donuts, each with
 * a legend and, for the axis charts, a tool tip. ReportChart owns the view, the tip and the theme
 * connection, while its subclasses create axes and series and then call finishBuild, which colours
 * and places everything. From then on each resize runs placePlot, which asks the subclass for the
 * plot area and lets it rescale its bars or rings, and each theme change runs applyTheme. Pointer
 * events on the viewport pass through the base class's event filter to pointerMoved.
 */
#include "screens/reports/report_charts.h"

#include "screens/reports/report_block_format.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/flow_layout.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPieSeries>
#include <QPieSlice>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orvo::reports {

namespace {

constexpr int kAnimationMs = 150;
constexpr int kCartesianHeight = 220;
constexpr int kPieHeight = 190;
// The bands of the axes: the value axis's labels on the left (at least this wide, and as wide as
// its longest label needs), the label axis's below.
constexpr int kLeftBand = 44;
// What a value label takes beside its text: the margins of the item Qt Charts draws it in and
// the gap to the plot.
constexpr int kLabelRoom = 12;
constexpr int kBottomBand = 26;
// Room above and right of the plot, so that the topmost and last labels are not cut.
constexpr int kTopRoom = 8;
constexpr int kRightRoom = 12;
// Bars: drawn width of one bar alone and of two or three side by side; each bar's outline in
// the card colour leaves the 2-pixel gap between neighbours.
constexpr qreal kSingleBar = 14;
constexpr qreal kGroupedBar = 8;
// Used both as the outline's width and as the extra room per bar in barPitch, so the two stay
// equal.
constexpr qreal kBarGap = 2;
// Slices 2 apart, and the pie's and the donut's rings.
constexpr qreal kSliceGap = 2;
// Depth is the ring's thickness and hole its inner radius, in pixels: the pie's outer radius is 4
// + 78 = 82, the donut's 42 + 42 = 84. Both diameters fit in kPieHeight.
constexpr qreal kPieDepth = 78, kPieHole = 4;
constexpr qreal kDonutDepth = 42, kDonutHole = 42;

constexpr int kLegendDot = 9;
constexpr int kLegendDotGap = 5;

QFont chartFont(qreal px, int weight = -1)
{
    return ui::sizedFont(QFont(), px, weight);
}

// Category labels must differ from each other: a repeated text gets invisible zero-width
// spaces until it is new.
QString distinct(QString markup, QSet<QString>& used)
{
    // Two ticks that both read "1k" become "1k" and "1k" plus one invisible space; a third gets
    // two. The set must be the same one for all labels of an axis.
    while (used.contains(markup))
        markup += QChar(0x200B);
    used.insert(markup);
    return markup;
}

// One entry of a legend: a round dot and a plain text.
class LegendEntry : public QWidget {
public:
    LegendEntry(int colour, QString text, QWidget* parent) : QWidget(parent), m_colour(colour), m_text(std::move(text))
    {
        setObjectName(QStringLiteral("legendEntry"));
        setFont(chartFont(11.5));
    }

    const QString& text() const { return m_text; }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        // Dot, gap and text, plus one spare pixel so that the text is not elided at its own
        // preferred width: a text 40 wide asks for 9 + 5 + 40 + 1 = 55.
        return {kLegendDot + kLegendDotGap + fm.horizontalAdvance(m_text) + 1, std::max(kLegendDot, fm.height())};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The palette index is resolved at each paint, so a repaint is enough to follow a theme
        // change.
        p.setBrush(chartColour(m_colour));
        p.drawEllipse(QRectF(0, (height() - kLegendDot) / 2.0, kLegendDot, kLegendDot));
        p.setPen(T::muted());
        p.setFont(font());
        const QRect textRect(kLegendDot + kLegendDotGap, 0, width() - kLegendDot - kLegendDotGap, height());
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   ui::elideRight(fontMetrics(), m_text, textRect.width()));
    }

private:
    int m_colour;
    QString m_text;
};

// The chart view: transparent, no frame, and a plot area the chart is told on every resize.
class PlotView : public QChartView {
public:
    PlotView(QChart* chart, std::function<void()> resized, QWidget* parent)
        : QChartView(chart, parent), m_resized(std::move(resized))
    {
        setFrameShape(QFrame::NoFrame);
        setBackgroundBrush(Qt::NoBrush);
        setRenderHint(QPainter::Antialiasing);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TranslucentBackground);
        viewport()->setAutoFillBackground(false);
        // Without tracking, move events arrive only while a button is held, and line charts would
        // show no tip on hover.
        viewport()->setMouseTracking(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // The base class goes first so that the chart already has its new size when the callback
        // places the plot.
        QChartView::resizeEvent(event);
        m_resized();
    }

private:
    std::function<void()> m_resized;
};

}  // namespace

// ---- ChartLegend ------------------------------------------------------------------------------

ChartLegend::ChartLegend(const QList<Entry>& entries, int lineSpacing, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chartLegend"));
    auto* flow = new FlowLayout(this, 14, lineSpacing);
    for (const Entry& entry : entries)
        flow->addWidget(new LegendEntry(entry.colour, entry.text, this));
}

QStringList ChartLegend::texts() const
{
    QStringList texts;
    // The children also include the layout, which the cast skips. Entries come out in the order
    // they were created, which is the order of the constructor's list.
    for (const QObject* child : children()) {
        if (const auto* entry = dynamic_cast<const LegendEntry*>(child))
            texts << entry->text();
    }
    return texts;
}

// ---- ChartTip ---------------------------------------------------------------------------------

ChartTip::ChartTip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chartTip"));
    // The tip lies over the view; if it took mouse events, the pointer reaching it would make the
    // viewport see a leave, which hides the tip again.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(chartFont(11.5));
    hide();
}

QSize ChartTip::sizeHint() const
{
    // The size covers all lines of the text, since entries are joined with line breaks; 20 and 12
    // are the total padding across and down.
    const QSize text = fontMetrics().size(0, m_text);
    return text + QSize(20, 12);
}

// Places the tip centred above the anchor, pushed back inside the parent, or below the anchor when
// there is no room above. In a 300 by 220 parent, an 80 by 30 tip at anchor (10, 20) gets x = 10 -
// 40 = -30, held to 0, and y = 20 - 30 - 10 = -20, so it moves to 20 + 14 = 34. The inner max
// keeps the clamp's bounds in order when the tip is larger than the parent.
void ChartTip::showAt(const QString& text, QPoint anchor)
{
    m_text = text;
    const QSize size = sizeHint();
    const QWidget* area = parentWidget();
    int x = anchor.x() - size.width() / 2;
    int y = anchor.y() - size.height() - 10;
    if (area) {
        x = std::clamp(x, 0, std::max(0, area->width() - size.width()));
        if (y < 0)
            y = std::min(anchor.y() + 14, std::max(0, area->height() - size.height()));
    }
    setGeometry(QRect(QPoint(x, y), size));
    raise();
    show();
    update();
}

void ChartTip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(T::border(), 1));
    p.setBrush(T::cardHover());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.setPen(T::text());
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

// ---- ReportChart ------------------------------------------------------------------------------

ReportChart::ReportChart(int chartHeight, QWidget* parent) : QWidget(parent), m_chart(new QChart)
{
    // The widgets draw their own legend, and the card behind shows through, so the chart's own
    // legend, backgrounds and margins are turned off.
    m_chart->legend()->hide();
    m_chart->setBackgroundVisible(false);
    m_chart->setPlotAreaBackgroundVisible(false);
    m_chart->setMargins(QMargins());
    m_chart->setBackgroundRoundness(0);
    m_chart->setAnimationOptions(QChart::SeriesAnimations);
    m_chart->setAnimationDuration(kAnimationMs);
    m_chart->setAnimationEasingCurve(QEasingCurve(QEasingCurve::Linear));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_view = new PlotView(m_chart, [this] {
        // placePlot calls virtual methods that need the subclass's series and axes, so resizes
        // before finishBuild are ignored; finishBuild places the plot itself.
        if (!m_built)
            return;  // the subclass is not built yet
        placePlot();
    }, this);
    m_view->setObjectName(QStringLiteral("chartView"));
    m_view->setFixedHeight(chartHeight);
    // Mouse events of a scroll area go to its viewport, so the filter watches that and not the
    // view.
    m_view->viewport()->installEventFilter(this);
    column->addWidget(m_view);
    // A child of the view, so showAt takes its anchor in the view's coordinates and keeps the tip
    // within the view.
    m_tip = new ChartTip(m_view);

    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, [this] {
        if (!m_built)
            return;
        // Series and axes hold copies of the colours and must be set again; the legend reads its
        // colours while painting and only needs a repaint.
        applyTheme();
        if (m_legend)
            m_legend->update();
    });
}

// Must be the last step of a subclass constructor: applyTheme and placePlot use its series and
// axes, and the flag opens the way for resizes and theme changes.
void ReportChart::finishBuild()
{
    m_built = true;
    applyTheme();
    placePlot();
}

void ReportChart::placePlot()
{
    m_chart->setPlotArea(plotAreaFor(m_view->size()));
    // A fixed plot area alone leaves the axes where an earlier size put them (a chart built in
    // a hidden page, then shown larger): the layout is run again at once.
    if (QGraphicsLayout* layout = m_chart->layout()) {
        layout->invalidate();
        layout->activate();
    }
    // Runs after the layout, because the subclasses scale their bars and rings from the plot area
    // just set.
    chartResized();
}

void ReportChart::addLegend(ChartLegend* legend, int gap)
{
    m_legend = legend;
    // The cast relies on the constructor having installed a QVBoxLayout. The legend goes below the
    // view.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->addSpacing(gap);
    column->addWidget(legend);
}

bool ReportChart::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            // The position is stored before it is passed on, so that the bars' hover handler,
            // which gets no position of its own, can anchor its tip at it.
            m_pointer = static_cast<QMouseEvent*>(event)->position().toPoint();
            pointerMoved(m_pointer);
        } else if (event->type() == QEvent::Leave) {
            m_pointer.reset();
            m_tip->hide();
            pointerMoved(std::nullopt);
        }
    }
    // The event is not swallowed: Qt Charts needs the same moves to detect hovered bars.
    return QWidget::eventFilter(watched, event);
}

// ---- CartesianChart ---------------------------------------------------------------------------

CartesianChart::CartesianChart(CartesianPlan plan, BlockBody kind, QWidget* parent)
    : ReportChart(kCartesianHeight, parent), m_plan(std::move(plan)), m_kind(kind)
{
    setObjectName(kind == BlockBody::bar ? QStringLiteral("barChart") : QStringLiteral("lineChart"));
    // The axes come first because each series is attached to them as it is added. The legend
    // follows, and finishBuild closes the construction.
    buildAxes();
    if (kind == BlockBody::bar)
        buildBars();
    else
        buildLines(kind == BlockBody::area);
    if (m_plan.showsLegend()) {
        QList<ChartLegend::Entry> entries;
        for (const SeriesPlan& series : m_plan.series)
            entries.append({series.colour, series.name});
        addLegend(new ChartLegend(entries, 4, this), 6);
    }
    finishBuild();
}

void CartesianChart::buildAxes()
{
    const int n = int(m_plan.labels.size());
    m_bottom = new QCategoryAxis(m_chart);
    m_bottom->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_bottom->setStartValue(-0.5);
    QSet<QString> used;
    // Only the rows the step writes become categories: 20 rows give a step of 3, so rows 0, 3, 6
    // and on to 18, seven labels.
    for (int r = 0; r < n; r += m_plan.labelStep()) {
        const QString label = m_plan.bottomLabel(r);
        // Kept as plain text, before the escaping and the invisible spaces that the axis needs.
        // Escaping matters because Qt Charts renders axis labels as rich text.
        m_bottomLabels << label;
        m_bottom->append(distinct(label.toHtmlEscaped(), used), r);
    }
    // Bars stand in the middle of their slot; lines run from the first row to the last.
    if (m_kind == BlockBody::bar || n == 1)
        m_bottom->setRange(-0.5, n - 0.5);
    else
        m_bottom->setRange(0, n - 1);
    m_bottom->setLineVisible(false);
    m_bottom->setGridLineVisible(false);
    m_bottom->setLabelsFont(chartFont(10));
    m_chart->addAxis(m_bottom, Qt::AlignBottom);

    m_left = new QCategoryAxis(m_chart);
    m_left->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const auto [low, high] = m_plan.valueRange();
    const QList<double> ticks = valueTicks(low, high);
    // The first and last ticks bound the axis, so the tick list must not be empty.
    m_left->setStartValue(ticks.first());
    // Labels need to differ only within one axis, so the bottom axis's texts are forgotten here.
    used.clear();
    const QFontMetrics metrics(chartFont(10));
    m_leftBand = kLeftBand;
    for (double tick : ticks) {
        const QString label = compactNum(tick);
        // The band grows with the widest label and never drops below 44: a text 20 wide needs 32
        // and leaves it at 44, one 40 wide makes it 52. plotAreaFor reads it, so this has to run
        // before finishBuild.
        m_leftBand = std::max(m_leftBand, metrics.horizontalAdvance(label) + kLabelRoom);
        m_left->append(distinct(label.toHtmlEscaped(), used), tick);
    }
    m_left->setRange(ticks.first(), ticks.last());
    m_left->setLineVisible(false);
    m_left->setLabelsFont(chartFont(10));
    m_chart->addAxis(m_left, Qt::AlignLeft);
}

void CartesianChart::buildBars()
{
    m_bars = new QBarSeries(m_chart);
    // One set per series, in plan order: the hover handler and applyTheme both take a set's
    // position as the index of its series.
    for (const SeriesPlan& series : m_plan.series) {
        auto* set = new QBarSet(series.name, m_bars);
        for (double value : series.values)
            set->append(value);
        m_bars->append(set);
    }
    m_chart->addSeries(m_bars);
    m_bars->attachAxis(m_bottom);
    m_bars->attachAxis(m_left);
    connect(m_bars, &QBarSeries::hovered, this, [this](bool status, int index, QBarSet* set) {
        if (!status) {
            m_hoveredBar.reset();
            m_tip->hide();
            return;
        }
        // The set's position gives the series and the signal's index gives the row. Without a
        // stored pointer position the tip is anchored at the centre of the view.
        m_hoveredBar = int(m_bars->barSets().indexOf(set));
        const QPoint anchor = m_pointer.value_or(m_view->rect().center());
        showTip(index, m_hoveredBar, anchor);
    });
}

void CartesianChart::buildLines(bool filled)
{
    for (const SeriesPlan& series : m_plan.series) {
        QList<QPointF> points;
        points.reserve(series.values.size());
        for (int r = 0; r < series.values.size(); ++r)
            points.append(QPointF(r, series.values.at(r)));
        if (filled) {
            // The area between the line and zero; the line itself is drawn on top of it.
            auto* upper = new QLineSeries(m_chart);
            upper->append(points);
            auto* lower = new QLineSeries(m_chart);
            for (const QPointF& point : points)
                lower->append(point.x(), 0);
            auto* area = new QAreaSeries(upper, lower);
            area->setName(series.name);
            // Added before its line, as later series are drawn over earlier ones.
            m_chart->addSeries(area);
            area->attachAxis(m_bottom);
            area->attachAxis(m_left);
            m_areas.append(area);
        }
        auto* line = new QLineSeries(m_chart);
        line->setName(series.name);
        line->append(points);
        line->setPointsVisible(false);
        m_chart->addSeries(line);
        line->attachAxis(m_bottom);
        line->attachAxis(m_left);
        m_lines.append(line);
    }
}

// Reads the colour back from the drawn bars or lines, not from the plan; an index past the last
// series gives an invalid colour.
QColor CartesianChart::seriesColour(int k) const
{
    if (m_bars && k < m_bars->count())
        return m_bars->barSets().at(k)->color();
    if (k < m_lines.size())
        return m_lines.at(k)->pen().color();
    return {};
}

QStringList CartesianChart::bottomLabels() const
{
    return m_bottomLabels;
}

// The width one bar takes with its gap: 14 + 2 = 16 for a single series, 8 + 2 = 10 for each bar
// of a group.
qreal CartesianChart::barPitch() const
{
    return m_plan.series.size() > 1 ? kGroupedBar + kBarGap : kSingleBar + kBarGap;
}

void CartesianChart::applyTheme()
{
    for (int k = 0; k < m_plan.series.size(); ++k) {
        const QColor colour = chartColour(m_plan.series.at(k).colour);
        if (m_bars) {
            QBarSet* set = m_bars->barSets().at(k);
            set->setColor(colour);
            set->setBorderColor(T::card());
            // The pen is centred on the bar's edge, so one pixel of it covers the bar on each
            // side: a bar 10 wide shows 8, and two neighbours appear 2 apart.
            set->setPen(QPen(T::card(), kBarGap));
        }
        if (k < m_lines.size()) {
            QPen pen(colour, 2);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            m_lines.at(k)->setPen(pen);
        }
        if (k < m_areas.size()) {
            // No outline, because the line series added after the area already draws its upper
            // edge.
            m_areas.at(k)->setPen(Qt::NoPen);
            m_areas.at(k)->setBrush(ui::tinted(colour, 0.14));
        }
    }
    for (QCategoryAxis* axis : {m_bottom, m_left})
        axis->setLabelsBrush(T::muted());
    m_left->setGridLinePen(QPen(T::border(), 1));
    m_tip->update();
}

// A view of 400 by 220 with a left band of 44 gives a plot 400 - 44 - 12 = 344 wide and 220 - 8 -
// 26 = 186 high. The lower bound of 1 keeps the size positive in a very small view.
QRectF CartesianChart::plotAreaFor(QSize size) const
{
    return QRectF(m_leftBand, kTopRoom, std::max(1, size.width() - m_leftBand - kRightRoom),
                  std::max(1, size.height() - kTopRoom - kBottomBand));
}

void CartesianChart::chartResized()
{
    if (!m_bars || m_plan.labels.isEmpty())
        return;
    // Qt Charts sizes a group of bars relative to its slot: the share that gives each bar its
    // width, up to most of the slot when the rows are many.
    const qreal slot = m_chart->plotArea().width() / qreal(m_plan.labels.size());
    const qreal group = barPitch() * qreal(m_plan.series.size());
    // With a plot 344 wide, 4 rows and 2 series, a slot is 86 and a group 20, a share of about
    // 0.23. With 50 rows the slot is under 7 pixels, so the share stops at 0.9 and the bars get
    // thinner.
    m_bars->setBarWidth(slot > 0 ? std::min(0.9, group / slot) : 0.9);
}

// With a series index the tip names that one value, as for a hovered bar; without one it lists
// every series of the row, one per line.
void CartesianChart::showTip(int row, std::optional<int> series, QPoint anchor)
{
    QStringList entries;
    if (series) {
        entries << m_plan.pointTip(row, *series);
    } else {
        for (int k = 0; k < m_plan.series.size(); ++k)
            entries << m_plan.pointTip(row, k);
    }
    m_tip->showAt(entries.join(QLatin1Char('\n')), anchor);
}

void CartesianChart::pointerMoved(std::optional<QPoint> pos)
{
    // Bars show their tip from the hovered signal instead, and when the pointer leaves, the event
    // filter has already hidden the tip.
    if (m_bars || m_lines.isEmpty() || !pos)
        return;
    // Lines show the points of the row nearest the pointer, while it is over the plot.
    if (!m_chart->plotArea().adjusted(-4, -4, 4, 4).contains(*pos)) {
        m_tip->hide();
        return;
    }
    // All lines share the same two axes, so the first one serves to map for all of them.
    const QPointF value = m_chart->mapToValue(QPointF(*pos), m_lines.first());
    const int row = m_plan.rowAt(value.x());
    QLineSeries* first = m_lines.first();
    const QPointF at = m_chart->mapToPosition(QPointF(row, m_plan.series.first().values.value(row)), first);
    // The tip snaps to the row's x but follows the pointer's height, so it stays near the pointer
    // whatever the values are.
    showTip(row, std::nullopt, QPoint(int(at.x()), pos->y()));
}

// ---- PieChart ---------------------------------------------------------------------------------

PieChart::PieChart(PiePlan plan, QWidget* parent) : ReportChart(kPieHeight, parent), m_plan(std::move(plan))
{
    setObjectName(m_plan.donut ? QStringLiteral("donutChart") : QStringLiteral("pieChart"));
    m_series = new QPieSeries(m_chart);
    for (const SlicePlan& slice : m_plan.slices) {
        // The slice is sized by its drawn amount, while the legend text carries the real one; an
        // amount that is not positive thus still shows as a sliver.
        auto* pieSlice = new QPieSlice(slice.name, slice.drawn, m_series);
        pieSlice->setLabelVisible(false);
        m_series->append(pieSlice);
    }
    m_chart->addSeries(m_series);
    QList<ChartLegend::Entry> entries;
    for (const SlicePlan& slice : m_plan.slices)
        entries.append({slice.colour, slice.legend});
    addLegend(new ChartLegend(entries, 5, this), 8);
    finishBuild();
}

void PieChart::applyTheme()
{
    const QList<QPieSlice*> slices = m_series->slices();
    // Slices were appended in plan order, so position i is the same slice in both lists.
    for (int i = 0; i < slices.size(); ++i) {
        slices.at(i)->setColor(chartColour(m_plan.slices.at(i).colour));
        slices.at(i)->setBorderColor(T::card());
        slices.at(i)->setBorderWidth(int(kSliceGap));
    }
}

QRectF PieChart::plotAreaFor(QSize size) const
{
    return QRectF(QPointF(0, 0), QSizeF(size));
}

// Sizes are shares of the plot's shorter side, so pixel radii are doubled and divided by it. At a
// side of 190 the donut gets 168 / 190, about 0.88, and a hole of 84 / 190, about 0.44. At a side
// of 100 the ring is capped at 1.0 and the hole stays at 0.84, so the ring gets thinner.
void PieChart::chartResized()
{
    const qreal side = std::min(m_chart->plotArea().width(), m_chart->plotArea().height());
    if (side <= 0)
        return;
    const qreal hole = m_plan.donut ? kDonutHole : kPieHole;
    const qreal outer = hole + (m_plan.donut ? kDonutDepth : kPieDepth);
    m_series->setPieSize(std::min(1.0, 2 * outer / side));
    // Set after the pie size, which is its upper bound.
    m_series->setHoleSize(std::min(m_series->pieSize(), 2 * hole / side));
}

}  // namespace orvo::reports
